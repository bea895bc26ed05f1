# A packet made to take all the memory it can, opened and read as a user
# would: its INF and MIX list as many areas as a packet may, every name
# field full and every count at its highest, its welcome file holds
# millions of empty lines, and its messages are longer than the reader
# reads, with the texts that grow most when decoded (tabs, PC characters)
# or make the most lines. The reader's peak resident memory stays under
# 64 MiB, through a reply quoting the longest text and the lists of every
# area to read, to write in and to pack. A sanitizer build reads
# the packet all the same, but its peak is the sanitizer's and is not
# judged.
# Usage: bash memory_bounds.sh <kstrl> <build dir>
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
e2e_begin "$@"
home="$E2E_TMP/home"
e2e_home_with_editor "$home"
printf 'Sent offline\n' >"$home/KSSIGS.TXT"
packet="HUGE.$(e2e_day_ext 0)1"
limit_kib=$((64 * 1024))
long=3000000 # bytes of each text, three times what the reader reads

# The description, its texts made here: a line of tabs, a line of PC
# shade characters, empty lines, and lines of words.
description="$E2E_TMP/huge.txt"
{
  printf 'board HUGE\npacket %s\narchiver zip\nuser "Test User"\nsystem "Huge Board"\n' "$packet"
  printf 'welcome HUGE.TXT\n'
  yes '' | head -n "$long"
  printf '.\n'
  printf 'area 1 GENERAL "General Talk" flags=0x28\n'
  printf 'msg from="Someone" to="All" subj="Tabs"\n'
  head -c "$long" /dev/zero | tr '\0' '\t'
  printf '\n.\nmsg from="Someone" to="All" subj="Shades"\n'
  head -c "$long" /dev/zero | tr '\0' 'X' | sed 's/X/\\xB0/g'
  printf '\n.\nmsg from="Someone" to="All" subj="Empty lines"\n'
  yes '' | head -n "$long"
  printf '.\nmsg from="Someone" to="All" subj="Words"\n'
  yes 'Words and more words, a line of them as a long message has.' | head -c "$long"
  printf '\n.\n'
} >"$description"
"$build/kpacket" "$description" "$E2E_TMP/made" >/dev/null || e2e_fail "kpacket failed"
parts="$E2E_TMP/parts"
mkdir -p "$parts"
unzip -qq "$E2E_TMP/made/$packet" -d "$parts" || e2e_fail "no zip packet"

# repeat FILE COUNT: the bytes of FILE, COUNT times over.
repeat() {
  local copies="$E2E_TMP/copies" have=1
  cp "$1" "$copies"
  while ((have * 2 <= $2)); do
    cat "$copies" "$copies" >"$copies.2" && mv "$copies.2" "$copies"
    have=$((have * 2))
  done
  cat "$copies"
  head -c $((($2 - have) * $(stat -c %s "$1"))) "$copies"
}
# Area records after the real one, up to the most a packet may list: the
# number, tag and title fields full to their last byte, every flag set;
# each MIX record claims the most messages, personal ones too, beginning
# at the area's first header.
printf 'AAAAAA%s%s\xff\xff\xff' "$(printf 'B%.0s' {1..21})" "$(printf 'C%.0s' {1..50})" \
  >"$E2E_TMP/area"
printf 'AAAAAA\xff\xff\xff\xff\x00\x00\x00\x00' >"$E2E_TMP/mix"
[ "$(stat -c %s "$E2E_TMP/area")" = 80 ] && [ "$(stat -c %s "$E2E_TMP/mix")" = 14 ] ||
  e2e_fail "the area records are not 80 and 14 bytes"
repeat "$E2E_TMP/area" 65534 >>"$parts/HUGE.INF"
repeat "$E2E_TMP/mix" 65534 >>"$parts/HUGE.MIX"
(cd "$parts" && zip -q "$home/DOWN/$packet" HUGE.*) || e2e_fail "zip failed"

e2e_start "$home" "$kstrl"
e2e_wait "Open Mail Packet"
e2e_main_menu_key o
e2e_wait "-- More --" 30
e2e_keys Escape
e2e_wait "Read Mail Packet"
e2e_keys r
e2e_wait "Choose Area to Read"
e2e_keys End
e2e_keys Home Enter
e2e_wait "Tabs"
e2e_keys Enter
# Each message shown, to its end; the one that decodes longest quoted.
for n in 1 2 3 4; do
  e2e_wait "Msg Num:     $n of     4" 30
  e2e_keys End
  if [ "$n" = 1 ]; then
    e2e_keys r
    e2e_wait "Quote Message ==> Y"
    e2e_keys y
    e2e_wait "F10 - Accept"
    e2e_keys F10
    e2e_wait "(K)ill,(E)dit,(S)ave ==> S" 30
    e2e_keys s
    e2e_wait "Choose a Signature"
    e2e_keys Enter
    e2e_wait_gone "Choose a Signature" 30
  fi
  [ "$n" = 4 ] || e2e_keys Enter
done
e2e_wait "Words and more words, a line of them as a long" 30
e2e_keys Escape
e2e_wait "Previously Read"
e2e_keys Escape
e2e_wait "Choose Area to Read"
# An area claiming 65,535 messages: it holds the headers that are there.
e2e_keys Down Enter
e2e_wait "Empty lines"
e2e_keys Escape
e2e_wait "Choose Area to Read"
# Every area listed to write in, and in the offline area editor.
e2e_keys Escape
e2e_wait "Enter New Mail in Any Area"
e2e_keys e
e2e_wait "Enter Mail"
e2e_keys End
e2e_keys Escape
e2e_wait "Enter New Mail in Any Area"
e2e_keys o
e2e_wait "Off-Line Configuration Menu"
e2e_keys a
e2e_wait "BBBBBBBBBBBBBBB"
e2e_keys End
e2e_keys Home
e2e_wait "General Talk"

pid=$(e2e_tmux display -p -t "$E2E_SESSION" '#{pane_pid}')
peak=$(awk '$1 == "VmHWM:" { print $2 }' "/proc/$pid/status")
[ -n "$peak" ] || e2e_fail "no peak memory for the reader ($pid)"
if grep -q '^KESTREL_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "memory_bounds: ok (peak $((peak / 1024)) MiB under the sanitizers, not judged)"
  exit 0
fi
((peak < limit_kib)) || e2e_fail "the reader's peak memory is $((peak / 1024)) MiB"
echo "memory_bounds: ok (peak $((peak / 1024)) MiB)"
