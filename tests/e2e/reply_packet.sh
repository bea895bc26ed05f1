# Answering a message as a user would, with an editor that adds lines to
# its file: the quote question, the header form, Kill and Save, a signature
# from the list, a read-only area; then the reply packet the closing packs,
# opened with the real unzip and read with the test kit's own decoder, and
# the replied mark found again when the packet is opened the next time.
# Usage: bash reply_packet.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
e2e_begin "$@"
home="$E2E_TMP/home"
copies="$E2E_TMP/copies"
mkdir -p "$home" "$copies"
editor="$home/editor.sh"
cat >"$editor" <<EDITOR
#!/bin/sh
# Keeps what it was given, then adds two lines, one with an accent.
n=\$(ls "$copies" | wc -l)
if [ -e "\$1" ]; then cp "\$1" "$copies/copy-\$n.txt"; else : >"$copies/copy-\$n.txt"; fi
printf 'Thanks, John.\nSee you at the caf\303\251.\n' >>"\$1"
EDITOR
chmod +x "$editor"
VISUAL= EDITOR="$editor" e2e_home "$home"
printf '; signatures\nCheers from the test\n' >"$home/KSSIGS.TXT"

packet="RPLY.$(e2e_day_ext 0)1"
"$build/kpacket" - "$home/DOWN" >/dev/null <<DESCRIPTION || e2e_fail "kpacket failed"
board RPLY
packet $packet
archiver zip
user "Test User"
sysop "The Sysop"
system "Reply Board"
area 1 GENERAL "General Talk" flags=0x28
msg from="John Q Public" to="Test User" subj="Lunch" num=1 attr=0x0001
The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog. See you.
.
msg from="Someone" to="All" subj="Other" num=2
Another message.
.
area 2 NEWS "Read Only News" flags=0x08
msg from="The Sysop" to="All" subj="News" num=1
Nothing to answer here.
.
DESCRIPTION

scan_line() { printf '%s%5d  %s' "$1" "$2" "$3"; }
reply_folder="$home/WORK/REPLY/RPLY"

read_area() {
  e2e_wait "Read Mail Packet"
  e2e_keys r
  e2e_wait "Choose Area to Read"
  local i
  for (( i = 1; i < $1; i++ )); do e2e_keys Down; done
  e2e_keys Enter
}

e2e_start "$home" "$kstrl"
e2e_wait "Open Mail Packet"
e2e_main_menu_key o
read_area 1
e2e_wait "$(scan_line ' ' 1 'John Q Public')"
e2e_keys Enter
e2e_wait "See you."

# Kill right after the editor: nothing stays behind.
e2e_keys r
e2e_wait "Quote Message ==> Y"
e2e_keys y
e2e_wait "F10 - Accept  ESC - Abort"
e2e_wait "To  : John Q Public"
e2e_wait "Subj: Re: Lunch"
e2e_wait "Pvt : Y"
e2e_keys F10
e2e_wait "(K)ill,(E)dit,(S)ave ==> S"
e2e_keys k
e2e_wait "Kill this message? N"
e2e_keys y
# The question box covers the prompt's text: wait for both to go.
e2e_wait_gone "Kill this message?"
e2e_wait_gone "(K)ill,(E)dit,(S)ave"
e2e_dir_empty "$reply_folder" || e2e_fail "Kill left files: $(ls "$reply_folder")"

# The reply itself, signed from the list.
e2e_keys r
e2e_wait "Quote Message ==> Y"
e2e_keys Enter
e2e_wait "F10 - Accept  ESC - Abort"
e2e_keys F10
e2e_wait "(K)ill,(E)dit,(S)ave ==> S"
e2e_keys s
e2e_wait "Choose a Signature"
e2e_wait "Cheers from the test"
e2e_keys Enter
e2e_wait_gone "Choose a Signature"
e2e_wait "See you."

# A read-only area takes no message, and the editor does not run.
e2e_keys Escape
e2e_wait "$(scan_line ' ' 2 'Someone')"
e2e_keys Escape
e2e_wait "Choose Area to Read"
e2e_keys Down Enter
e2e_wait "$(scan_line ' ' 1 'The Sysop')"
e2e_keys Enter
e2e_wait "Nothing to answer here."
e2e_keys e
e2e_wait "This is a read ONLY area."
e2e_keys Space
e2e_wait_gone "This is a read ONLY area."
[ "$(ls "$copies" | wc -l)" -eq 2 ] || e2e_fail "the editor ran for the read-only area"

e2e_keys Escape
e2e_wait "$(scan_line '*' 1 'The Sysop')"
e2e_keys Escape
e2e_wait "Choose Area to Read"
e2e_close_packet "$home"

# The editor worked on a UTF-8 copy with LF line ends, which began with
# the expanded quote header and the quoted lines, wrapped at the last blank
# among 71 characters.
copy="$copies/copy-1.txt"
head -1 "$copy" | grep -qx ' -=> Quoting John Q Public to Test User <=-' ||
  e2e_fail "the editor's copy does not begin with the quote header: $(head -3 "$copy")"
grep -qx ' JQP> The quick brown fox jumps over the lazy dog. The quick brown fox jumps' "$copy" ||
  e2e_fail "no wrapped quote line in: $(cat "$copy")"
# The text's last line end flows into the wrapped paragraph as a blank.
grep -qx ' JQP> over the lazy dog. See you. ' "$copy" || e2e_fail "no second quote line: $(cat "$copy")"
grep -q $'\r' "$copy" && e2e_fail "the editor's copy has CR line ends"

# The reply packet: the index and the text, nothing else.
[ -f "$home/UPLOAD/RPLY.NEW" ] || e2e_fail "no reply packet"
unpacked="$E2E_TMP/unpacked"
mkdir -p "$unpacked"
unzip -qq "$home/UPLOAD/RPLY.NEW" -d "$unpacked" || e2e_fail "the reply packet is no zip"
[ "$(ls "$unpacked" | sort | tr '\n' ' ')" = "1.001 RPLY.UPI " ] ||
  e2e_fail "reply packet holds: $(ls "$unpacked")"
[ "$(stat -c %s "$unpacked/RPLY.UPI")" -eq $((55 + 184)) ] || e2e_fail "RPLY.UPI is not 239 bytes"
record=$("$build/kreplies" "$unpacked/RPLY.UPI") || e2e_fail "kreplies failed"
[ "$record" = "Kestrel 2.00|Test User|John Q Public|Re: Lunch|1.001|GENERAL|0x0040" ] ||
  e2e_fail "reply record: $record"

# The text: PC character set, CR LF, the accent as 0x82, the signature last.
text="$unpacked/1.001"
printf ' -=> Quoting John Q Public to Test User <=-\r\n' >"$E2E_TMP/header"
cmp -s -n "$(stat -c %s "$E2E_TMP/header")" "$E2E_TMP/header" "$text" ||
  e2e_fail "the text does not begin with the quote header: $(head -2 "$text" | od -c | head -3)"
lf=$(tr -cd '\n' <"$text" | wc -c)
crlf=$(grep -c $'\r$' "$text")
(( lf > 0 && lf == crlf )) || e2e_fail "line ends are not all CR LF ($crlf of $lf)"
grep -q $'See you at the caf\x82.\r' "$text" || e2e_fail "é is not 0x82: $(od -c "$text" | tail -5)"
[ "$(tail -c 24 "$text")" = "... Cheers from the test" ] || e2e_fail "the text ends: $(tail -c 40 "$text")"

# Opened again, with the reply packet added to, the message shows its mark.
e2e_main_menu_key o
e2e_wait "A Reply Packet Exists for RPLY.  Add to it?"
e2e_keys y
read_area 1
e2e_wait "$(scan_line '~' 1 'John Q Public')"
e2e_wait "$(scan_line ' ' 2 'Someone')"
[ -f "$reply_folder/1.001" ] || e2e_fail "the reply did not come back from the reply packet"
echo "reply_packet: ok"
