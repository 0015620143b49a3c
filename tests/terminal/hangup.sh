# Termination requests in a real terminal, at each place a user can be:
# typing in a field, writing in the addendum window, in the documents list,
# at the report desk, and while a print waits (its stop key pressed).
#  - kill -TERM of the program (a shutdown, a user's kill), from a shell:
#    the work is saved;
#  - kill -QUIT of the program: every file stays as it was;
#  - the terminal window closed under it (a real hang-up): the work is saved.
# Each time the terminal is given back: the main screen and the shell's
# own modes.
. "$(dirname "$0")/lib.sh"

DRIVE="$WORK/inst/drive_c"
start_shell

# The programs, from the shell (kwell, then "status N" when it ends) or in a
# window of their own (t:1), which the test closes.
in_shell() {
    text "cd '$WORK/inst'"
    keys Enter
    [ -s "$WORK/modes.before" ] || shell_modes "$WORK/modes.before"
    text "'$KWELL' $*; echo \"status \$?\""
    keys Enter
}
in_window() { $T new-window -t t:1 "cd '$WORK/inst' && exec '$KWELL' $*"; }

# Each moment starts its program with the launcher given, takes it to its
# place and names what a saving end must leave: SAVED (a file under
# drive_c) holding TEXT; none when SAVED is empty.
at_field() {
    $1 FORMENT OAK.704
    wait_for "**** BORROWER/SUBJECT ****"
    text "F-2024-17"
    wait_for "F-2024-17"
    SAVED=DATA/OAK.704 TEXT="F-2024-17"
}
at_addendum() {
    $1 FORMENT SAMPLE.704
    wait_for "**** BORROWER/SUBJECT ****"
    keys F1 M-a
    wait_for "ADDENDUM WRITER SECTIONS"
    text "b"
    keys Enter
    text " Quiet."
    wait_for "marketability. Quiet."
    SAVED=ADDEND/SAMPLE.70A TEXT="marketability. Quiet."
}
at_documents() {
    $1 FORMENT SAMPLE.704
    to_neighborhood_comment
    keys C-y
    text "Quiet street."
    keys F6 Enter
    wait_for "VIEW DOCUMENTS (B-2-13)"
    SAVED=DATA/SAMPLE.704 TEXT="Quiet street."
}
at_desk() {
    $1
    wait_for "**** REPORTS ****"
    SAVED=""
}
at_print() {
    $1 FORMPRT SAMPLE.704
    wait_for "MAIN PRINT-MENU"
    text "1P"
    wait_for "Do you want to stop. Y/N"
    SAVED=""
}

# The installation afresh, its files noted (the printer output aside).
fresh() {
    rm -rf "$WORK/inst" "$WORK/before"
    install_demo
    drop_pdf_printers
    cp -a "$DRIVE" "$WORK/before"
}
# Every file as it was but those of the report saved (given as one of its
# files), the printer output and the claims' companions.
files_kept() {
    diff -r -x PRINTOUT -x '*~LCK' ${1:+-x "$(basename "${1%.*}").*"} "$WORK/before" "$DRIVE" >/dev/null
}
# A quit cleans nothing up: the print data file that the next print
# replaces may stay.
files_kept_but_print_data() {
    diff -r -x PRINTOUT -x '*~LCK' -x '*.70S' "$WORK/before" "$DRIVE" >/dev/null
}
saved() { tr '\0' '\n' < "$DRIVE/$SAVED" | grep -qF "$TEXT"; }

for moment in at_field at_addendum at_documents at_desk at_print; do
    for sig in TERM QUIT; do
        what="kill -$sig $moment"
        fresh
        $moment in_shell
        KW=$(foreground_job)
        PROG=$(children_of "$KW")
        [ -n "$PROG" ] || fail "$what: no program under kwell $KW"
        kill -$sig "$PROG"
        [ $sig = TERM ] && wait_for "status 143" || wait_for "status 131"
        [ "$(alternate)" = 0 ] || fail "$what: still in the program's screen"
        rm -f "$WORK/modes.after"
        shell_modes "$WORK/modes.after"
        cmp -s "$WORK/modes.before" "$WORK/modes.after" || { cat "$WORK/modes.before" "$WORK/modes.after" >&2; fail "$what: the terminal modes were not given back"; }
        if [ $sig = TERM ] && [ -n "$SAVED" ]; then
            saved || fail "$what: the work was not saved"
            files_kept "$SAVED" || fail "$what: other files changed"
        elif [ $sig = QUIT ]; then
            files_kept_but_print_data || fail "$what: files changed"
        else
            files_kept || fail "$what: files changed"
        fi
        text "clear"
        keys Enter
    done
done

# A window whose terminal goes away under the program.
for moment in at_field at_addendum at_print; do
    fresh
    $moment in_window
    KW=$($T display -p -t t:1 '#{pane_pid}')
    PROG=$(children_of "$KW")
    $T kill-window -t t:1
    wait_until "gone $KW && gone $PROG"
    if [ -n "$SAVED" ]; then
        saved || fail "window closed $moment: the work was not saved"
    else
        files_kept || fail "window closed $moment: files changed"
    fi
done
echo "ok"
