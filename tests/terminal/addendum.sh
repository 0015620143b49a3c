# A user types the neighbourhood comment past the room of its field; it goes
# on in the ADDENDUM window, where they add a paragraph with a ruler and a
# right-aligned figure, and leave with F3.  The addendum file then holds the
# text as records, and the next start shows it again.
. "$(dirname "$0")/lib.sh"

install_demo
sed -i 's/^auto_import = 0/auto_import = 1/' "$WORK/inst/kwell.ini"
ADD="$WORK/inst/drive_c/ADDEND/OAK.70A"

start "cd inst && '$KWELL' FORMENT OAK.704"
wait_for "**** BORROWER/SUBJECT ****"
keys F1
wait_for "Please Make a Selection"
text "B"
wait_for "**** NEIGHBORHOOD ****"
keys PgDn
wait_for "Property Compatibility:"
# The three ratings, then the comment.
for k in 2 2 2; do text "$k"; done
wait_for "B-2-13"
COMMENT="Oak Terrace is an established neighborhood of brick ranch homes built in the 1960s. Streets are quiet and well kept, with mature trees and sidewalks throughout. An elementary school and a park are within walking distance, and shopping is one mile north. No adverse influences were noted and values are stable; homes sell in about sixty days."
text "$COMMENT"
wait_for " ADDENDUM "
wait_for "Remaining Lines:"
# A new paragraph under a ruler with a right stop at column 40, and a
# figure aligned against it.
keys Enter
keys M-i
wait_for "Remaining Lines: 374"
keys Home
wait_for "Column:  0"
i=0
while [ $i -lt 40 ]; do keys Right; i=$((i + 1)); done
wait_for "Column: 40"
text "R"
keys Down
text "Median sale price"
keys Tab
text "152500"
wait_for "Right"
keys F3
wait_for "See Attached Addendum."
keys F3
wait_for "Are you sure <Y/N>? Y"
keys Enter
end_at_desk

[ -f "$ADD" ] || fail "no addendum file"
# The version byte, then records: the comment's words, the ruler (77
# fillers and its R), the figure right-aligned against the stop, and the
# empty records of the sections without text.
[ "$(head -c 1 "$ADD" | od -An -tu1 | tr -d ' ')" = 2 ] || fail "version byte"
tr '\0' '\n' < "$ADD" | grep -q "homes sell in about sixty" || fail "the comment is not in the file"
tr '\0' '\n' < "$ADD" | grep -q "Median sale price" || fail "the new paragraph is not in the file"
[ "$(tr -cd '\371' < "$ADD" | wc -c)" = 77 ] || fail "no ruler record"
ROW=$(printf '%-34s%s' "Median sale price" "152500")
tr '\0' '\n' < "$ADD" | grep -q "$ROW" || fail "the figure is not aligned against the stop"
[ "$(od -An -tx1 -v "$ADD" | tr -d ' \n' | grep -o '07ffffffff00' | wc -l)" = 6 ] ||
    fail "the six sections without text are not empty records"

# The next start: the field says where the text is, and Alt-A shows it.
start "cd inst && '$KWELL' FORMENT OAK.704"
wait_for "See Attached Addendum."
keys M-a
wait_for "Median sale price"
wait_for "152500"
keys F3
wait_for "See Attached Addendum."
keys Escape
wait_for "Exit Without Saving? (Y/N)"
text "Y"
end_at_desk
echo "ok"
