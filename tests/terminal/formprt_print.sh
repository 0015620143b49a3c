# A user in FORMENT prints the report: Alt-P opens the main print menu, 1
# prints item A once while the progress line shows, 9 starts nine copies
# that the user stops with P and the stop question, F3 and Y leave the
# print program and FORMENT is back on the field.  The printers' output:
# the form's pages on the dot-matrix printer, whose command here reads
# slowly (so that a print lasts long enough to be watched and stopped),
# the letter and the invoice on the laser printer's file.
. "$(dirname "$0")/lib.sh"

install_demo
drop_pdf_printers
OUT="$WORK/lpt1.out"
sed -i "s#^LPT1 = .*#LPT1 = | sleep 1; cat >> $OUT#" "$WORK/inst/kwell.ini"
print_menu_from_forment
text 1
wait_for "PRINTING COPY 1 OF 1   ......   Hit P anytime to stop printing"
wait_until "row 15 | grep -q '^   Enter: .        A-F Select PAK'"
grep -q "HRS-96-0871" "$OUT" || fail "page 1 did not reach the dot-matrix printer"
text 9
wait_for "PRINTING COPY 1 OF 9"
text p
wait_for "Do you want to stop. Y/N <Y> _" 20
row 24 | grep -q "STOP PRINTING KEY HIT" || fail "no stop note on row 24"
text y
wait_until "row 15 | grep -q '^   Enter: .        A-F Select PAK'"
copies=$(grep -c "HRS-96-0871" "$OUT")
# The first print's two pages, and at most the first copy of the second.
[ "$copies" -ge 2 ] && [ "$copies" -le 4 ] || fail "$copies pages on the dot-matrix printer"
grep -q "INVOICE" "$WORK/inst/drive_c/PRINTOUT/LPT2OUT.PRN" || fail "no invoice on the laser printer"
keys F3
wait_for "Do you want to stop. Y/N <Y> _"
text y
wait_for "A-1-2 "
keys F3
wait_for "Are you sure"
text y
wait_for "**** REPORTS ****"
keys F3
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "kwell ended with $rc"
echo "ok"
