# A user in a real terminal works out a figure with the calculator on a
# field, ((120+150)/2)x200, and puts it into the field with F3; then takes
# comparable 1 over from the sample report with Alt-X into the new report
# and sees its values on the grid page; the saved report holds both.
. "$(dirname "$0")/lib.sh"

install_demo
REPORT="$WORK/inst/drive_c/DATA/CALCX.704"

start "cd inst && '$KWELL' FORMENT CALCX.704"
wait_for "**** BORROWER/SUBJECT ****"
wait_for "A-1-1"
text "Lot "
keys M-=
wait_for "ZEV CALCULATOR"
text "((120+150)/2)x200"
keys Enter
row 10 | grep -q "TOTAL = *27000 " || fail "the total: $(row 10)"
keys F3
wait_until "! screen_text | grep -q 'ZEV CALCULATOR'"
row 4 | grep -q "File Number: *Lot 27000" || fail "the field after F3: $(row 4)"

keys F1
wait_for "Please Make a Selection"
text "E"
wait_for "E-1-21"
keys M-x
wait_for "Extract Comp From Report"
wait_for "Report Name:"
text "sample"
keys Enter
wait_for "Comparable Number:"
text "1"
keys Enter
wait_for "Extract Adjustments (y/n):"
keys Enter
wait_until "! screen_text | grep -q 'Extract Comp From Report'"
row 2 | grep -q "2503 Larkspur Lane" || fail "comparable 1's address: $(row 2)"
row 5 | grep -q "132000" || fail "comparable 1's price: $(row 5)"

keys F3
wait_for "Are you sure <Y/N>? Y"
keys Enter
end_at_desk
tail -c +130 "$REPORT" | tr '\0' '\n' | grep -qx "Lot 27000" || fail "the calculator's total not saved"
tail -c +130 "$REPORT" | tr '\0' '\n' | grep -qx "2503 Larkspur Lane" || fail "the comparable not saved"
echo "ok"
