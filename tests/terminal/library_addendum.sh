# The text library as an appraiser uses it, in a real terminal: a
# neighborhood comment typed into its field is saved as a document with F6
# F6, found again in the documents list with the find key, put into the
# field's addendum with F6 and its number, and the list printed with Alt-P:
# the printer file holds the comment, and so does the saved addendum.
. "$(dirname "$0")/lib.sh"

install_demo
PRINTED="$WORK/inst/drive_c/PRINTOUT/LPT1OUT.PRN"
ADDENDUM="$WORK/inst/drive_c/ADDEND/SAMPLE.70A"
COMMENT="Quiet street near the park."

# Wait (up to 10 s) until the screen no longer shows a text.
gone() {
    i=0
    while screen_text | grep -qF -- "$1"; do
        [ $i -ge 100 ] && fail "the screen still shows: $1"
        sleep 0.1
        i=$((i + 1))
    done
}

start "cd inst && '$KWELL' FORMENT SAMPLE.704"
to_neighborhood_comment
keys C-y
text "$COMMENT"
keys F6 F6 Enter
wait_for "<Doc saved as 5>"

keys F6 Enter
wait_for "VIEW DOCUMENTS (B-2-13), 5 Available"
text "f"
wait_for "Doc Find String:"
text "quiet street"
keys Enter
wait_for "  5: $COMMENT"
keys Escape
gone "VIEW DOCUMENTS"

# Into the addendum: a new line at the section's end, then document 5.
keys M-a
wait_for "ADDENDUM"
keys Enter F6
wait_for "Documents Available:"
text "5"
keys Enter
# (on the window's text rows, 14-23)
i=0
until screen_text | sed -n '15,24p' | grep -qF "$COMMENT"; do
    [ $i -ge 100 ] && fail "the document is not in the addendum"
    sleep 0.1
    i=$((i + 1))
done

# The list printed from the addendum.
keys F6 Enter
wait_for "VIEW DOCUMENTS (B-2-13), 5 Available"
keys M-p
i=0
until grep -qF "$COMMENT" "$PRINTED" 2>/dev/null || [ $i -ge 100 ]; do sleep 0.1; i=$((i + 1)); done
grep -qF "$COMMENT" "$PRINTED" || fail "the printer file does not hold the comment"
grep -q "Document 5" "$PRINTED" || fail "the printer file does not number the documents"
wait_for "VIEW DOCUMENTS (B-2-13), 5 Available"
keys Escape
wait_for "RETURN TO FORM"
keys F3
wait_for "B-2-13"
rc=$(leave_forment)
[ "$rc" = 0 ] || fail "FORMENT ended with $rc"
tr '\0' '\n' < "$ADDENDUM" | grep -qF "$COMMENT" || fail "the saved addendum does not hold the comment"
echo "ok"
