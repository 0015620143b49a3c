# A user in FORMENT prints chosen pages: Alt-P opens the main print menu,
# B and Enter the single-page menu of item A, where B chooses the form's
# second page and 1 prints it; Alt-B saves the choice as item E's print
# script (Ctrl-E), which then prints from the main menu; with queuing
# switched on in the configuration menu a print joins the print queue
# instead; F3 and Y come back to FORMENT.  The dot-matrix printer got the
# second page twice and nothing else; the laser printer nothing.
. "$(dirname "$0")/lib.sh"

install_demo
drop_pdf_printers
C="$WORK/inst/drive_c"
LPT1="$C/PRINTOUT/LPT1OUT.PRN"
print_menu_from_forment

# The pages of item A.
text b
keys Enter
wait_for "*** SINGLE PAGE PRINT-MENU [QEB Form] ***"
wait_for "D Invoice"
row 22 | grep -q '^ Enter: _  A-D Select   RETURN Execute   ESC Exit' || fail "no single-page prompt"
text b
text 1
wait_until "[ -s '$LPT1' ] && grep -q 'Scope: the appraiser' '$LPT1'"
wait_until "row 22 | grep -q '^ Enter: _  A-D Select'"

# Build a custom print script of the chosen page as item E.
keys M-b
wait_for "BUILD CUSTOM PAK:"
wait_for "(Y/N) Build custom PAK from selected pages?"
row 21 | grep -q 'C:\\PAK\\704-C.PAK' || fail "the default target is not item C"
keys C-e
wait_for 'C:\PAK\704-E.PAK'
text y
wait_for "Enter PAK title:"
text "Page two"
keys Enter
wait_until "[ -s '$C/PAK/704-E.PAK' ]"
wait_until "row 22 | grep -q '^ Enter: .  A-D Select'"
keys Escape
wait_for "*** MAIN PRINT-MENU [QEB Form] ***"
wait_for "E [CUSTOM "
row 8 | grep -q '^          E \[CUSTOM [0-9]*-[0-9]*-[0-9]*\] Page two$' || fail "item E is not the custom script"
text e
text 1
wait_until "[ \$(grep -c 'Scope: the appraiser' '$LPT1') = 2 ]"
wait_until "row 15 | grep -q '^   Enter: 1        A-F Select PAK'"

# Queuing on: the print joins the queue.
text s
wait_for "*** CONFIGURATION PRINT-MENU [QEB Form] ***"
text q
wait_for "Q ON"
keys Escape
wait_for "*** MAIN PRINT-MENU [QEB Form] ***"
text 1
wait_for "is in the print queue"
keys Enter
wait_until "row 15 | grep -q '^   Enter: 1        A-F Select PAK'"
grep -q "SAMPLE.704" "$C/DATA/PRINT.70Q" || fail "the report is not in the queue"

keys F3
wait_for "Do you want to stop. Y/N <Y> _"
text y
wait_for "A-1-2 "
rc=$(leave_forment)
[ "$rc" = 0 ] || fail "kwell ended with $rc"

# Exactly the second page, twice: no first page, letter or invoice.
[ "$(grep -c 'Scope: the appraiser' "$LPT1")" = 2 ] || fail "page 2 is not there twice"
! grep -q "Linnea R. Halvorsen" "$LPT1" || fail "page 1 was printed"
! grep -aq "INVOICE" "$LPT1" || fail "the invoice was printed"
[ ! -e "$C/PRINTOUT/LPT2OUT.PRN" ] || fail "the laser printer printed"
echo "ok"
