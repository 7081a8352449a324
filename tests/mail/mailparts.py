"""Describes a stored message for the mail tests, parsed with Python's own
email package (independent of the program's writer), as JSON on standard
output: the headers that matter and every part with its type, disposition,
file name, Content-ID and transfer encoding. With --save FOLDER the decoded
body of each named part is written there under its file name, and the first
text/html part as message.html with its "cid:" references pointing at those
files, as a mail client would show it.
"""
import argparse
import email
import email.policy
import json
import os
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("message")
    parser.add_argument("--save")
    args = parser.parse_args()
    with open(args.message, "rb") as f:
        msg = email.message_from_binary_file(f, policy=email.policy.default)

    parts = []
    html_done = False
    for part in msg.walk():
        entry = {
            "type": part.get_content_type(),
            "disposition": part.get_content_disposition(),
            "filename": part.get_filename(),
            "cid": part.get("Content-ID"),
            "encoding": part.get("Content-Transfer-Encoding"),
        }
        if not part.is_multipart():
            payload = part.get_payload(decode=True) or b""
            entry["size"] = len(payload)
            if part.get_content_maintype() == "text":
                entry["text"] = part.get_content()
            if args.save and part.get_filename():
                with open(os.path.join(args.save, part.get_filename()), "wb") as out:
                    out.write(payload)
            if args.save and entry["type"] == "text/html" and not part.get_filename() and not html_done:
                html_done = True
                page = part.get_content().replace('src="cid:', 'src="')
                with open(os.path.join(args.save, "message.html"), "w", encoding="utf-8") as out:
                    out.write(page)
        parts.append(entry)

    json.dump({
        "from": str(msg["From"]),
        "to": str(msg["To"]),
        "cc": str(msg["Cc"]) if msg["Cc"] else None,
        "subject": str(msg["Subject"]),
        "parts": parts,
    }, sys.stdout)


if __name__ == "__main__":
    main()
