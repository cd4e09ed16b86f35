#!/bin/sh
# scripts/demo keeps what the technician did to the demo's radio and files from one run to
# the next, puts the samples back with --reset, and stops with the reason when a copy fails.
#
#     tests/scripts/demo_test.sh
set -u
top=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
demo=$build/demo
failures=0

fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

same() { cmp -s "$1" "$2"; }

sh "$top/scripts/demo" --prepare "$build" >/dev/null || fail "first --prepare: status $?"
for file in RADIO.IMG VAN01.BMR NATIONAL.BMN REGIONAL.BMN; do
    same "$top/samples/$file" "$demo/$file" || fail "first run: $file is not the sample's"
done
same "$top/help/TRVPG011.HLP" "$demo/TRVPG011.HLP" || fail "first run: help text not copied"
grep -qx 'radio_emulator RADIO.IMG' "$demo/DURAZ.CFG" || fail "DURAZ.CFG names no emulated radio"
grep -qx 'records records.db' "$demo/DURAZ.CFG" || fail "DURAZ.CFG keeps no records"

# A programmed radio, an edited and a new data file, a help text gone: the second run keeps
# the first three and brings the help text back.
printf 'programmed' | dd of="$demo/RADIO.IMG" bs=1 seek=100 conv=notrunc 2>/dev/null
cp "$demo/RADIO.IMG" "$build/programmed.img"
printf 'edited' >>"$demo/VAN01.BMR"
cp "$demo/VAN01.BMR" "$build/edited.bmr"
cp "$demo/VAN01.BMR" "$demo/VAN02.BMR"
rm "$demo/TRVPG011.HLP"
sh "$top/scripts/demo" --prepare "$build" >/dev/null || fail "second --prepare: status $?"
same "$build/programmed.img" "$demo/RADIO.IMG" || fail "second run: the programmed radio is gone"
same "$build/edited.bmr" "$demo/VAN01.BMR" || fail "second run: the edited VAN01.BMR is gone"
[ -f "$demo/VAN02.BMR" ] || fail "second run: VAN02.BMR is gone"
same "$top/help/TRVPG011.HLP" "$demo/TRVPG011.HLP" || fail "second run: help text not back"

# --reset: the samples again, and nothing of the technician's.
out=$(sh "$top/scripts/demo" --reset "$build") || fail "--reset: status $?"
case $out in *"set up afresh"*) ;; *) fail "--reset says nothing of a fresh start: $out" ;; esac
same "$top/samples/RADIO.IMG" "$demo/RADIO.IMG" || fail "--reset: RADIO.IMG is not the sample's"
same "$top/samples/VAN01.BMR" "$demo/VAN01.BMR" || fail "--reset: VAN01.BMR is not the sample's"
[ ! -e "$demo/VAN02.BMR" ] || fail "--reset: VAN02.BMR is still there"

# A help text that cannot be copied (a directory stands in its place) stops the demo.
rm "$demo/TRVPG011.HLP"
mkdir "$demo/TRVPG011.HLP"
if err=$(sh "$top/scripts/demo" --prepare "$build" 2>&1 >/dev/null); then
    fail "a failed copy of a help text went unreported"
else
    case $err in *"could not copy $top/help/TRVPG011.HLP"*) ;;
        *) fail "a failed copy gives no reason: $err" ;; esac
fi

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "demo: the radio and files kept, the samples back on --reset, a failed copy reported"
