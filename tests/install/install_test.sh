#!/bin/sh
# usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
dest=$scratch/dest
prefix=/usr/local
root=$dest$prefix
failures=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need_file() { [ -f "$root/$1" ] || fail "missing $prefix/$1"; }

DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 \
    || { cat "$scratch/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }

for exe in pitchlore pitchlore-cli; do
    [ -x "$root/bin/$exe" ] || fail "missing or not executable: bin/$exe"
done

app=org.pitchlore.Pitchlore
for f in share/pitchlore/initsplays.bak share/pitchlore/help/index.html share/pitchlore/help/help.css \
         share/applications/$app.desktop share/metainfo/$app.metainfo.xml share/mime/packages/$app.xml \
         share/icons/hicolor/scalable/apps/$app.svg share/bash-completion/completions/pitchlore-cli; do
    need_file "$f"
done
# Every help page of the sources is installed.
for page in $(cd "$source/data/help" && find . -type f | sed 's|^\./||'); do
    need_file "share/pitchlore/help/$page"
done
# The desktop files and the samples' source stay out of the program folder.
for stray in desktop sampleplays; do
    [ ! -e "$root/share/pitchlore/$stray" ] || fail "share/pitchlore/$stray should not be installed"
done
# Each PNG icon sits in the folder of its own size.
for size in 16 24 32 48 64 128 256 512; do
    png=share/icons/hicolor/${size}x$size/apps/$app.png
    need_file "$png"
    if [ -f "$root/$png" ]; then
        file "$root/$png" | grep -q "PNG image data, $size x $size," || fail "$png is not $size x $size"
    fi
done
if command -v help2man >/dev/null 2>&1; then
    need_file share/man/man1/pitchlore-cli.1.gz
    man=$scratch/pitchlore-cli.1
    gzip -dc "$root/share/man/man1/pitchlore-cli.1.gz" >"$man" 2>/dev/null || fail "man page is not gzip"
    grep -q '^\.SH' "$man" || fail "man page has no sections"
    # Every command of the tool's help is in its man page, and nothing else
    # the tool printed on the way (warnings) is.
    for command in $(QT_QPA_PLATFORM=offscreen "$build/src/cli/pitchlore-cli" --help 2>/dev/null \
                     | sed -n 's/^  \([a-z][a-z0-9-]*\) .*/\1/p'); do
        grep -q "^$command " "$man" || fail "man page lacks the command $command"
    done
    ! grep -q 'QStandardPaths\|XDG_RUNTIME_DIR' "$man" || fail "man page holds a warning of the tool"
fi

desktop-file-validate "$root/share/applications/$app.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$root/share/metainfo/$app.metainfo.xml" >"$scratch/as.log" 2>&1 \
    || { cat "$scratch/as.log" >&2; fail "appstreamcli validate"; }

# The installed tool finds the installed data, not the build tree's.
home=$scratch/home
mkdir -p "$home/run" && chmod 700 "$home/run"
info=$(env -u PITCHLORE_PROGRAM_FOLDER HOME="$home" XDG_DATA_HOME="$home/.local/share" \
       XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run" XDG_DATA_DIRS="$scratch/common" \
       QT_QPA_PLATFORM=offscreen "$root/bin/pitchlore-cli" info 2>&1) || fail "installed pitchlore-cli info: $info"
echo "$info" | grep -qxF "program folder: $root/share/pitchlore/" \
    || fail "installed pitchlore-cli does not use its installed data: $info"

# File types: by extension, and by the first lines when the name says nothing.
if command -v update-mime-database >/dev/null 2>&1 && command -v gio >/dev/null 2>&1; then
    update-mime-database "$root/share/mime" || fail "update-mime-database"
    v='Version  = Soccer Pitchlore 0.7'
    files=$scratch/files
    mkdir -p "$files"
    printf '%s\r\nType     = Play\r\nCategory = Attack\r\n' "$v" >"$files/play.kvt"
    printf '%s\r\nBackup   = 3\r\n' "$v" >"$files/all.bak"
    printf '%s\r\nBackup   = 3\r\n' "$v" >"$files/all.bk2"
    printf '%s\r\nType     = Short\r\nList name= Monday\r\n' "$v" >"$files/monday.lst"
    printf '%s\r\nType     = Long\r\nList name= Monday\r\n' "$v" >"$files/monday.clt"
    printf 'Version  = Soccer Pitchlore 0.4\nType     = Play\n' >"$files/oldplay"
    printf '%s\nBackup   = 2\n' "$v" >"$files/backup-lf"
    printf '%s\r\nType     = Short\r\n' "$v" >"$files/list-noext"
    printf '%s\r\nType     = Long\r\n' "$v" >"$files/complete-noext"
    printf 'just some words\n' >"$files/notes"
    while read -r name expected; do
        got=$(XDG_DATA_HOME="$scratch/nothing" XDG_DATA_DIRS="$root/share:/usr/share" \
              gio info -a standard::content-type "$files/$name" 2>/dev/null | sed -n 's/.*standard::content-type: //p')
        [ "$got" = "$expected" ] || fail "$name is '$got', expected '$expected'"
    done <<TABLE
play.kvt application/x-pitchlore-play
all.bak application/x-pitchlore-backup
all.bk2 application/x-pitchlore-backup
monday.lst application/x-pitchlore-list
monday.clt application/x-pitchlore-complete-list
oldplay application/x-pitchlore-play
backup-lf application/x-pitchlore-backup
list-noext application/x-pitchlore-list
complete-noext application/x-pitchlore-complete-list
notes text/plain
TABLE
fi

if [ -f /usr/share/bash-completion/bash_completion ]; then
    # line typed so far | a word the completion must offer | a word it must not
    while IFS='|' read -r typed offered refused; do
        words=$(PATH="$root/bin:$PATH" QT_QPA_PLATFORM=offscreen bash -c '
            . /usr/share/bash-completion/bash_completion
            . "$1"
            read -r -a COMP_WORDS <<<"$2"
            case $2 in *" ") COMP_WORDS+=("") ;; esac
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=$2; COMP_POINT=${#COMP_LINE}
            _pitchlore_cli pitchlore-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
            echo "${COMPREPLY[*]}"' _ "$root/share/bash-completion/completions/pitchlore-cli" "$typed" 2>&1)
        case " $words " in
            *" $offered "*) ;;
            *) fail "bash completion of '$typed' gave '$words', without $offered" ;;
        esac
        case " $words " in
            *" $refused "*) fail "bash completion of '$typed' offers $refused: '$words'" ;;
        esac
    done <<TABLE
pitchlore-cli in|info|import
pitchlore-cli |scan|--into
pitchlore-cli import x.kvt --|--into|-cli
pitchlore-cli import x.kvt --on|--on-conflict|--into
pitchlore-cli render p.kvt -|-o|-cli
TABLE
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "install tree OK"
