# A user opens a new report, fills in two fields of A-1, goes through the
# main menu to H and leaves; the report holds the values and the next start
# resumes in H.
. "$(dirname "$0")/lib.sh"

install_demo
REPORT="$WORK/inst/drive_c/DATA/OAK.704"

start "cd inst && '$KWELL' FORMENT OAK.704"
wait_for "**** BORROWER/SUBJECT ****"
row 0 | grep -q "^A-1-1" || fail "row 0: $(row 0)"
text "F-2024-17"
keys Enter
wait_for "A-1-2"
# On to the loan amount (field 15): census tract, map reference, the
# property type group, borrower ... phone number.
for f in 3 4 8 9 10 11 12 13 14 15; do keys Enter; wait_for "A-1-$f"; done
text "85000"
keys Enter
wait_for "A-1-16"
keys F1
wait_for "Please Make a Selection"
text "H"
wait_for "**** RECONCILIATION ****"
keys F3
wait_for "Are you sure <Y/N>? Y"
keys Enter
# Leaving the report comes back to the report desk; F3 there ends.
wait_for "**** REPORTS ****"
keys F3
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "kwell ended with $rc"

[ -f "$REPORT" ] || fail "no report file"
head -c 5 "$REPORT" | grep -q "704:" || fail "no form tag"
# The values follow the header and the Ctrl-Z, each with its NUL.
tr '\0' '\n' < "$REPORT" | grep -q "F-2024-17" || fail "file number missing"
tr '\0' '\n' < "$REPORT" | grep -qx "     85000" || fail "loan amount not formatted in its 10 places"

start "cd inst && '$KWELL' FORMENT OAK.704"
wait_for "**** RECONCILIATION ****"
row 0 | grep -q "^H-1-" || fail "did not resume in H: $(row 0)"
keys Escape
wait_for "Exit Without Saving? (Y/N)"
text "Y"
wait_for "**** REPORTS ****"
keys F3
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "second run ended with $rc"
echo "ok"
