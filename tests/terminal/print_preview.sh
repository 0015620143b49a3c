# A user looks at the print before it goes out: in FORMPRT's main print
# menu, whose status line names the preview's key, Alt-V shows item A's
# first page as the printer lays it out, Ctrl-Right scrolls to its right
# edge, Ctrl-PgDn goes to page 2, F3 goes back to the menu; nothing was
# printed.
. "$(dirname "$0")/lib.sh"

install_demo
start "cd inst && LANG=C.UTF-8 '$KWELL' FORMPRT SAMPLE.704"
wait_for "*** MAIN PRINT-MENU [QEB Form] ***"
row 1 | grep -q "ALT-V PREVIEW" || fail "the status line does not name the preview"
keys M-v
wait_for "Page 1 of 4   Lines 1-24 of 79   Columns 1-80 of 93"
row 7 | grep -q ' HR$' || fail "the file number is not at the top right"
row 10 | grep -q '^    Thomas E. and Linnea R. Halvorsen' || fail "no borrower on line 11"
keys C-Right
wait_for "Columns 14-93 of 93"
row 7 | grep -q ' HRS-96-0871$' || fail "the file number is not whole at the right edge"
keys C-PageDown
wait_for "Page 2 of 4"
keys F3
wait_for "*** MAIN PRINT-MENU [QEB Form] ***"
keys F3
wait_for "Do you want to stop. Y/N <Y> _"
text y
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "kwell ended with $rc"
[ -z "$(ls "$WORK/inst/drive_c/PRINTOUT")" ] || fail "the preview printed: $(ls "$WORK/inst/drive_c/PRINTOUT")"
echo "ok"
