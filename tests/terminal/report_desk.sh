# `make run` opens the report desk on the demo installation; a user opens
# SAMPLE.704, leaves it, starts a new report, leaves it, and sees both in
# the list, the new one under the cursor.
. "$(dirname "$0")/lib.sh"

SRC=$(cd "$(dirname "$0")/../.." && pwd)
DEMO="$WORK/demo"

# The demo installation as make run lays it out, its reports an hour old,
# so that the reports saved now are the newest.
"$KWELL" --init "$DEMO" >/dev/null || fail "kwell --init"
touch -d "1 hour ago" "$DEMO/drive_c/DATA/SAMPLE.704" "$DEMO/drive_c/DEFAULT/DEFAULTS.704"

start "env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make -s --no-print-directory -C '$SRC' run BUILD='$BUILD' DEMO='$DEMO'"
# Up to 60 s for the first screen: make may have to bring the build up to date.
wait_for "**** REPORTS ****" 60
wait_for "SAMPLE.704   HRS-96-0871"
wait_for " 2 reports "

# Find the demo report and open it.
keys f
text "sample"
wait_for " Find: sample "
keys Enter
keys Enter
wait_for "**** BORROWER/SUBJECT ****"
row 0 | grep -q "SAMPLE" || fail "row 0: $(row 0)"
keys F3
wait_for "Are you sure <Y/N>? Y"
keys Enter
wait_for "**** REPORTS ****"

# A new report: it starts from the installation's DEFAULTS.
keys n
wait_for "NEW REPORT"
text "oak"
keys Enter
wait_for "**** BORROWER/SUBJECT ****"
row 0 | grep -q "OAK" || fail "row 0: $(row 0)"
wait_for "County: Harlow"
keys F3
wait_for "Are you sure <Y/N>? Y"
keys Enter
wait_for "**** REPORTS ****"
wait_for " 3 reports "
screen_text | grep -qF "OAK.704" || fail "OAK.704 is not in the list"
screen_text | grep -qF "SAMPLE.704   HRS-96-0871" || fail "SAMPLE.704 is not in the list"
# The new report is the first row (the newest, or as new as SAMPLE.704 and
# first by its name) and under the cursor: its name in black on grey.
row 5 | grep -q "OAK.704" || fail "row 5: $(row 5)"
$T capture-pane -p -e -t t | sed -n 6p | grep -q "47mOAK\.704 " ||
    fail "the cursor is not on OAK.704: $($T capture-pane -p -e -t t | sed -n 6p | od -c | head -3)"
keys F3
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "kwell ended with $rc"
[ -f "$DEMO/drive_c/DATA/OAK.704" ] || fail "no OAK.704"
echo "ok"
