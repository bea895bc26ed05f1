#!/usr/bin/env bash
# Builds <build dir>/demo as a home for trying the reader: a configuration
# for this machine and a mail packet in DOWN/. A home that is already there
# is kept, with its read marks and replies; --reset makes it afresh.
# The welcome file's frame is written in the PC character set (\xHH).
set -euo pipefail
usage="usage: make-demo.sh [--reset] <build dir>"
reset=0
case "${1:-}" in
  --help) echo "$usage"; exit 0 ;;
  --reset) reset=1; shift ;;
  -*) echo "$usage" >&2; exit 2 ;;
esac
[ $# -eq 1 ] || { echo "$usage" >&2; exit 2; }
build=$(cd "$1" && pwd)
demo="$build/demo"
if [ "$reset" = 0 ] && [ -f "$demo/KSTRL200.CFG" ]; then
  echo "Demo home kept: $demo (make demo-reset starts it afresh)"
  exit 0
fi
rm -rf "$demo"
"$build/kdemo" "$demo" >/dev/null
"$build/kpacket" - "$demo/DOWN" >/dev/null <<'DESCRIPTION'
board KESTREL
user "Demo User"
alias "Kes"
sysop "Sam Sysop"
system "Kestrel Demonstration Board"
address 1:234/56.7
netmail 0x1E92
requests 5
welcome WELCOME.TXT
\e[1;36m\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\e[0m
\e[1;36m\xBA\e[1;33m   Welcome to the Kestrel Demonstration Board   \e[1;36m\xBA\e[0m
\e[1;36m\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\e[0m

\e[0;32mThis packet holds a few areas to try the reader on:\e[0m
  \e[1;37mGENERAL\e[0m  an echo area with a thread of replies
  \e[1;37mLOCAL\e[0m    the board's own local area
  \e[1;37mNETMAIL\e[0m  private mail to and from other systems

{PAUSE}
\e[1;35mPage two.\e[0m Messages addressed to you are counted as personal.
Press a key to reach the OPEN PACKET MENU.
.
welcome NEWS.TXT
\e[1;31mNews:\e[0m the board is now open around the clock.
.
area 1 GENERAL "General Chatter (echo)" flags=0x29
msg from="Sam Sysop" to="All" subj="Welcome to the echo" num=1 replyat=2
Hello everyone,

this is the general echo of the demonstration board. Say hello!

... Sysops never sleep, they just wait for carrier.
--- Kestrel Door 2.0
 * Origin: Kestrel Demonstration Board (1:234/56)
.
msg from="Demo User" to="Sam Sysop" subj="Re: Welcome to the echo" num=2 reply=1 replyat=3
SS> this is the general echo of the demonstration board. Say hello!

Hello! Glad to be here.

--- Kestrel 2.0
 * Origin: Somewhere offline (1:234/99)
.
msg from="Sam Sysop" to="Demo User" subj="Re: Welcome to the echo" num=3 reply=2
DU> Hello! Glad to be here.

Good to have you. Reply with R, read on with the arrows.

... A closed mouth gathers no feet.
--- Kestrel Door 2.0
 * Origin: Kestrel Demonstration Board (1:234/56)
.
msg from="Ann Other" to="All" subj="Anyone using a modem still?" num=4
I still dial in at 2400 baud every night. Anyone else?

A longer paragraph to show wrapping: the reader breaks lines at the last blank that fits on the screen, so a paragraph written as one long line by the door still reads well at eighty columns and nothing is cut off at the edge.
--- Kestrel Door 2.0
 * Origin: Ann's Point (1:234/56.1)
.
area 2 LOCAL "Local Announcements" flags=0x21
msg from="Sam Sysop" to="Demo User" subj="Your account" num=1 attr=0x0001
Dear Demo User,

your account is set up. This message is private and personal.

Sam
.
msg from="Sam Sysop" to="All" subj="Maintenance on Sunday" num=2
The board will be down for an hour on Sunday morning.
.
area 3 NETMAIL "NetMail" flags=0x31
msg from="Far Away" to="Demo User" subj="Hello from another net" num=1 attr=0x0101 orig=2:345/67
Hi Demo,

greetings across the nets!

... Tagline: Fido was here.
.
area 4 EMPTY "An area without new mail" flags=0x28
DESCRIPTION
# A few signatures to pick from when a message is saved.
cat >"$demo/KSSIGS.TXT" <<'SIGNATURES'
; Signature lines, one a line; a line beginning with ";" is a comment.
Demo User, trying the Kestrel reader
Sent from the demonstration board
Carrier lost? No, just thinking.
SIGNATURES
echo "Demo home: $demo (start it with: cd $demo && $build/kstrl)"
