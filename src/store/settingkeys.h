#pragma once

#include <QString>

#include <string_view>

namespace pitchlore {

struct keys;
struct controlKeys;

// The name of one stored setting. Keys are made only by their Owner (`keys`
// and `controlKeys` below), so a mistyped key is a compile error rather than a
// row that silently reads as empty. The texts are the keys in the users'
// settings files: never change one.
template <class Owner, std::size_t MaxLength>
class StoredKey
{
public:
    constexpr std::string_view view() const { return mText; }
    QLatin1String text() const { return QLatin1String(mText); }

private:
    friend Owner;
    // A longer name would be cut when stored and then never be found again
    // by its full name.
    consteval explicit StoredKey(const char *text)
        : mText(text)
    {
        const std::size_t n = std::string_view(text).size();
        if (n == 0 || n > MaxLength)
            throw "a stored key is empty or longer than its table allows";
    }

    const char *mText;
};

// A parameter setting: rows are keyed by at most 8 characters.
using SettingKey = StoredKey<keys, 8>;
// A per-user control setting (stored for each login and computer): at most 15.
using ControlKey = StoredKey<controlKeys, 15>;

// Every parameter setting the program reads or writes.
struct keys
{
    // field and symbols
    static constexpr SettingKey Border{"Border"};
    static constexpr SettingKey Court{"Court"};
    static constexpr SettingKey Threepoi{"Threepoi"};
    static constexpr SettingKey Bucket{"Bucket"};
    static constexpr SettingKey Defense{"Defense"};
    static constexpr SettingKey Offense{"Offense"};
    static constexpr SettingKey Triangle{"Triangle"};
    // start and editor
    static constexpr SettingKey Counter{"Counter"};
    static constexpr SettingKey Speed{"Speed"};
    static constexpr SettingKey Prevpos{"Prevpos"};
    static constexpr SettingKey Prevline{"Prevline"};
    static constexpr SettingKey Snap{"Snap"};
    static constexpr SettingKey Showall{"Showall"};
    static constexpr SettingKey Automove{"Automove"};
    static constexpr SettingKey Keepdown{"Keepdown"};
    static constexpr SettingKey Antiexp{"Antiexp"};
    static constexpr SettingKey Antiexp2{"Antiexp2"};
    static constexpr SettingKey Antiexp3{"Antiexp3"};
    static constexpr SettingKey Showhis{"Showhis"};
    static constexpr SettingKey Zfactor{"Zfactor"};
    static constexpr SettingKey Formtop{"Formtop"};
    static constexpr SettingKey Backup{"Backup"};
    static constexpr SettingKey Plugin{"Plugin"};
    static constexpr SettingKey Logopath{"Logopath"};
    static constexpr SettingKey Abrush{"Abrush"};
    static constexpr SettingKey Loadlist{"Loadlist"};
    // where the coach left off: the option, and the play, sequence and tab
    static constexpr SettingKey Lastopen{"Lastopen"};
    static constexpr SettingKey Lastplay{"Lastplay"};
    static constexpr SettingKey Lasttab{"Lasttab"};
    // mail identity and the SMTP server
    static constexpr SettingKey Yournam{"Yournam"};
    static constexpr SettingKey Yourmai{"Yourmai"};
    static constexpr SettingKey Yourdns{"Yourdns"};
    static constexpr SettingKey Yoursmt{"Yoursmt"};
    static constexpr SettingKey Youruse{"Youruse"};
    static constexpr SettingKey Yourpor{"Yourpor"};
    // flag set: a password may go to the server over a connection without encryption
    static constexpr SettingKey Yourpla{"Yourpla"};
    // text font of the editor
    static constexpr SettingKey Fname1{"Fname1"};
    static constexpr SettingKey Fname2{"Fname2"};
    static constexpr SettingKey Fcolor{"Fcolor"};
    static constexpr SettingKey Fcharset{"Fcharset"};
    static constexpr SettingKey Fheight{"Fheight"};
    static constexpr SettingKey Fsize{"Fsize"};
    static constexpr SettingKey Fbold{"Fbold"};
    static constexpr SettingKey Fitalic{"Fitalic"};
    static constexpr SettingKey Funder{"Funder"};
    static constexpr SettingKey Fstrike{"Fstrike"};
    // print
    static constexpr SettingKey Rows{"Rows"};
    static constexpr SettingKey A4{"A4"};
    static constexpr SettingKey Fontsize{"Fontsize"};
    static constexpr SettingKey Quality{"Quality"};
    static constexpr SettingKey Printmod{"Printmod"};
    static constexpr SettingKey Fullpage{"Fullpage"};
    static constexpr SettingKey Oldprint{"Oldprint"};
    static constexpr SettingKey Headtext{"Headtext"};
    static constexpr SettingKey Prprevie{"Prprevie"};
    static constexpr SettingKey Prlstonl{"Prlstonl"};
    static constexpr SettingKey Prshwhea{"Prshwhea"};
    static constexpr SettingKey Prconten{"Prconten"};
    static constexpr SettingKey Prcatnep{"Prcatnep"};
    static constexpr SettingKey Prplanep{"Prplanep"};
    static constexpr SettingKey Prnewspa{"Prnewspa"};
    static constexpr SettingKey Prcolpri{"Prcolpri"};
    static constexpr SettingKey Prnotext{"Prnotext"};
    static constexpr SettingKey prhidepl{"prhidepl"};
    static constexpr SettingKey primgqua{"primgqua"};
    static constexpr SettingKey Pqprevie{"Pqprevie"};
    static constexpr SettingKey Pqlstonl{"Pqlstonl"};
    static constexpr SettingKey Pqshwhea{"Pqshwhea"};
    static constexpr SettingKey Pqconten{"Pqconten"};
    static constexpr SettingKey Pqcatnep{"Pqcatnep"};
    static constexpr SettingKey Pqplanep{"Pqplanep"};
    static constexpr SettingKey Pqnewspa{"Pqnewspa"};
    static constexpr SettingKey Pqcolpri{"Pqcolpri"};
    static constexpr SettingKey Pqnotext{"Pqnotext"};
    static constexpr SettingKey pqhidepl{"pqhidepl"};
    static constexpr SettingKey pqimgqua{"pqimgqua"};
    // export of categories and lists
    static constexpr SettingKey Htmlpng{"Htmlpng"};
    static constexpr SettingKey Pdfcacon{"Pdfcacon"};
    static constexpr SettingKey Pdfcahea{"Pdfcahea"};
    static constexpr SettingKey Pdfcapag{"Pdfcapag"};
    static constexpr SettingKey Pdfcapla{"Pdfcapla"};
    static constexpr SettingKey Pdfcainc{"Pdfcainc"};
    static constexpr SettingKey Pdfcaimg{"Pdfcaimg"};
    static constexpr SettingKey Pdfcabro{"Pdfcabro"};
    static constexpr SettingKey Expcapdf{"Expcapdf"};
    static constexpr SettingKey Htmcaone{"Htmcaone"};
    static constexpr SettingKey Htmcacon{"Htmcacon"};
    static constexpr SettingKey Htmcahea{"Htmcahea"};
    static constexpr SettingKey Htmcapla{"Htmcapla"};
    static constexpr SettingKey Htmcawid{"Htmcawid"};
    static constexpr SettingKey Htmcabro{"Htmcabro"};
    static constexpr SettingKey Pdfqucon{"Pdfqucon"};
    static constexpr SettingKey Pdfquhea{"Pdfquhea"};
    static constexpr SettingKey Pdfqucap{"Pdfqucap"};
    static constexpr SettingKey Pdfqupag{"Pdfqupag"};
    static constexpr SettingKey Pdfqupla{"Pdfqupla"};
    static constexpr SettingKey Pdfquinc{"Pdfquinc"};
    static constexpr SettingKey Pdfquimg{"Pdfquimg"};
    static constexpr SettingKey Htmquone{"Htmquone"};
    static constexpr SettingKey Htmqucon{"Htmqucon"};
    static constexpr SettingKey Htmquhea{"Htmquhea"};
    static constexpr SettingKey Htmqupla{"Htmqupla"};
    static constexpr SettingKey Htmquwid{"Htmquwid"};
    static constexpr SettingKey Htmqubro{"Htmqubro"};
    static constexpr SettingKey Pdfqubro{"Pdfqubro"};
    static constexpr SettingKey Expquhtm{"Expquhtm"};
    static constexpr SettingKey Expqupdf{"Expqupdf"};
    // animated exports
    static constexpr SettingKey Giftrans{"Giftrans"};
    static constexpr SettingKey Gifloop{"Gifloop"};
    static constexpr SettingKey Gifhtml{"Gifhtml"};
    static constexpr SettingKey Gifhead{"Gifhead"};
    static constexpr SettingKey Gifplain{"Gifplain"};
    static constexpr SettingKey Gifbrowe{"Gifbrowe"};
    static constexpr SettingKey Gifwidth{"Gifwidth"};
    static constexpr SettingKey Giffirst{"Giffirst"};
    static constexpr SettingKey Gifnorma{"Gifnorma"};
    static constexpr SettingKey Gifsketc{"Gifsketc"};
    static constexpr SettingKey Giflast{"Giflast"};
    static constexpr SettingKey Swfbutto{"Swfbutto"};
    static constexpr SettingKey Swfhtml{"Swfhtml"};
    static constexpr SettingKey Swfhead{"Swfhead"};
    static constexpr SettingKey Swfplain{"Swfplain"};
    static constexpr SettingKey Swfwidth{"Swfwidth"};
    static constexpr SettingKey Swffirst{"Swffirst"};
    static constexpr SettingKey Swfnorma{"Swfnorma"};
    static constexpr SettingKey Swfsketc{"Swfsketc"};
    static constexpr SettingKey Swflast{"Swflast"};
    static constexpr SettingKey Swfbrowe{"Swfbrowe"};
    // The password that lets a movie be imported into an authoring tool (none
    // by default) and the page its Info button opens (none: no Info button).
    static constexpr SettingKey Swfpassw{"Swfpassw"};
    static constexpr SettingKey Swfinfo{"Swfinfo"};
    // the video tab
    static constexpr SettingKey Vidform{"Vidform"};
    static constexpr SettingKey Vidsize{"Vidsize"};
    static constexpr SettingKey Vidqual{"Vidqual"};
    static constexpr SettingKey Vidhtml{"Vidhtml"};
    static constexpr SettingKey Vidhead{"Vidhead"};
    static constexpr SettingKey Vidplain{"Vidplain"};
    static constexpr SettingKey Vidopen{"Vidopen"};
    static constexpr SettingKey Vidfirst{"Vidfirst"};
    static constexpr SettingKey Vidnorma{"Vidnorma"};
    static constexpr SettingKey Vidsketc{"Vidsketc"};
    static constexpr SettingKey Vidlast{"Vidlast"};
    // last folders of the file dialogs (no defaults)
    static constexpr SettingKey Saveinit{"Saveinit"};
    static constexpr SettingKey Openinit{"Openinit"};
    static constexpr SettingKey Savelist{"Savelist"};
    static constexpr SettingKey Openlist{"Openlist"};
    static constexpr SettingKey Backinit{"Backinit"};
    static constexpr SettingKey Cabkinit{"Cabkinit"};
    static constexpr SettingKey Imginit{"Imginit"};
    static constexpr SettingKey Expcahtm{"Expcahtm"};
    static constexpr SettingKey Openlogo{"Openlogo"};
    static constexpr SettingKey Expcagif{"Expcagif"};
    static constexpr SettingKey Expcaswf{"Expcaswf"};
    static constexpr SettingKey Expcavid{"Expcavid"};
};

// Every per-user control setting the program reads or writes.
struct controlKeys
{
    static constexpr ControlKey DatabasePath{"DatabasePath"};
};

} // namespace pitchlore
