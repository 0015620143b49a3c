# The window made smaller than 80 x 25 while a field is being typed: the
# note asks for a larger one, keys typed meanwhile do nothing to the form
# (the user cannot see them), and enlarged again the form is back exactly
# as it was, cursor included, and takes keys again.
. "$(dirname "$0")/lib.sh"

install_demo
start "cd inst && '$KWELL' FORMENT OAK.704"
wait_for "**** BORROWER/SUBJECT ****"
text "F-1"
wait_for "F-1"
cursor() { $T display -p -t t '#{cursor_x},#{cursor_y}'; }
screen_text > "$WORK/before"
CURSOR=$(cursor)

$T resize-window -t t -x 70 -y 20
wait_for "please enlarge it"
text "zz"
keys Enter
sleep 0.5
$T resize-window -t t -x 80 -y 25
wait_for "**** BORROWER/SUBJECT ****"
i=0
until screen_text | cmp -s - "$WORK/before"; do
    [ $i -lt 50 ] || { screen_text | diff "$WORK/before" - ; fail "the form did not come back as it was"; }
    sleep 0.1
    i=$((i + 1))
done
[ "$(cursor)" = "$CURSOR" ] || fail "the cursor moved: $(cursor), was $CURSOR"

text "2"
keys Enter
wait_for "A-1-2"
row 4 | grep -q "File Number:  F-12_" || fail "the field holds: $(row 4)"
keys Escape
wait_for "Exit Without Saving? (Y/N)"
text "Y"
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "kwell ended with $rc"
echo "ok"
