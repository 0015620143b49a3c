# Two stations on one report: while one user has OAK.704 open, a second
# start on it is told that it is in use and opens nothing; once the first
# has left, the second opens it with the first one's work in it.
. "$(dirname "$0")/lib.sh"

install_demo
REPORT="$WORK/inst/drive_c/DATA/OAK.704"

start "cd inst && '$KWELL' FORMENT OAK.704"
wait_for "**** BORROWER/SUBJECT ****"
text "F-2024-88"
keys Enter
wait_for "A-1-2"

# The second station: headless, one key for the message.  Its
# configuration has no report desk, so that leaving the report ends its
# session.
grep -v -e '^PICKR.EXE' -e '^onseta.exe' "$WORK/inst/kwell.ini" > "$WORK/inst/second.ini"
second() {
    printf 'Enter F3 "Y"\n' > "$WORK/keys2"
    rm -f "$WORK/log2"
    (cd "$WORK/inst" && KWELL_SCREEN=headless KWELL_KEYS="$WORK/keys2" \
        KWELL_SCREEN_LOG="$WORK/log2" "$KWELL" --config second.ini FORMENT oak.704 >/dev/null 2>&1)
}
second
rc=$?
[ "$rc" = 1 ] || fail "the second station ended with $rc"
grep -q "oak.704 is in use at another station" "$WORK/log2" || fail "no 'in use' message"
grep -q "BORROWER/SUBJECT" "$WORK/log2" && fail "the second station showed the form"
[ -f "$REPORT" ] && fail "the second station wrote the report"
wait_for "A-1-2"  # the first goes on as it was

keys F3
wait_for "Are you sure <Y/N>? Y"
keys Enter
wait_for "**** REPORTS ****"  # back at the report desk, where F3 ends
keys F3
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "the first station ended with $rc"
tr '\0' '\n' < "$REPORT" | grep -q "F-2024-88" || fail "the first station's work is not saved"

# Now the report is free.
second
rc=$?
[ "$rc" = 0 ] || fail "the second station could not open the free report ($rc)"
grep -q "in use" "$WORK/log2" && fail "still in use"
grep -q "F-2024-88" "$WORK/log2" || fail "the second station does not show the saved work"
echo "ok"
