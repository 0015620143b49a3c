# A user in FORMENT prints: Alt-P in a field opens FORMPRT's main
# print menu with the installation's items and printers, Down moves through
# the items (and their printers), F3 and Y come back to FORMENT on the field
# the user was in.  Then a print script with an error: its numbered error
# box, and FORMENT back with the report as it was.
. "$(dirname "$0")/lib.sh"

expect_row() {
    got=$(row "$1")
    case "$got" in
        "$2"*) ;;
        *) fail "row $1 is '$got', not '$2'" ;;
    esac
}

install_demo
start "cd inst && LANG=C.UTF-8 '$KWELL' FORMENT SAMPLE.704"
wait_for "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)"
keys Enter
keys Enter
wait_for "A-1-3 "
keys M-p
wait_for "*** MAIN PRINT-MENU [QEB Form] ***"
expect_row 1 "     LPT3                                         ALT-V PREVIEW       SAMPLE"
expect_row 4 "   Print: A Full report: pages 1 and 2, letter, invoice"
expect_row 5 "          B Single page menu for above item A."
expect_row 6 "          C Client copy: pages 1 and 2 on plain paper"
expect_row 7 "          D Single page menu for above item C."
expect_row 14 "          When file media ready, press RETURN to process selected PAK."
expect_row 15 "   Enter: _        A-F Select PAK   RETURN Execute   ESC Exit       ALT-H HELP"
expect_row 18 "     1 PDF (C:\\PRINTOUT) / Disk file / Pre-printed 704 form"
expect_row 20 "     3 Dot-matrix printer (LPT1) / Tractor / Pre-printed 704 form"
expect_row 22 "     5 Text file (C:\\PRINTOUT\\REPORTS.TXT) / Disk file / Plain paper"
keys Down
wait_for "Press RETURN for list of pages from above PAK A."
keys Down
wait_for "When file media ready, press RETURN to process selected PAK."
expect_row 1 "     LPT3"
keys F3
wait_for "Do you want to stop. Y/N <Y> _"
text y
wait_for "A-1-3 "
expect_row 0 "A-1-3         SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)        SAMPLE"
keys F3
wait_for "Are you sure"
text y
wait_for "**** REPORTS ****"  # the report desk, where F3 ends the session
keys F3
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "kwell ended with $rc"

# A print script that the menu cannot read: eleven numbers on a line.
printf 'V 110787\r\nT Client copy\r\nT Page 1\r\nN 1 1 1 1 1 1 1 1 1 1 1\r\n*\r\n' \
    > "$WORK/inst/drive_c/PAK/704-C.PAK"
start "cd inst && LANG=C.UTF-8 '$KWELL' FORMENT SAMPLE.704"
wait_for "A-1-3 "
keys F1
wait_for "Please Make a Selection"
keys M-p
wait_for "Error Message"
wait_for "ERROR: Too many number tokens. {L4 [C:\\PAK\\704-C.PAK]}."
report="$WORK/inst/drive_c/DATA/SAMPLE.704"
before=$(cksum < "$report")
keys Enter
wait_for "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)"
expect_row 0 "A-1-3 "
[ "$(cksum < "$report")" = "$before" ] || fail "the report changed"
keys F3
wait_for "Are you sure"
text y
wait_for "**** REPORTS ****"  # the report desk, where F3 ends the session
keys F3
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "kwell ended with $rc"
echo "ok"
