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
wait_until "screen_text | cmp -s - '$WORK/before' && [ \"\$(cursor)\" = '$CURSOR' ]"

# Keys are the form's again; what was refused never reached the report.
text "2"
keys Enter
wait_for "A-1-2"
keys F3
wait_for "Are you sure <Y/N>? Y"
keys Enter
wait_for "**** REPORTS ****"  # the report desk, where F3 ends the session
keys F3
wait_exit > /dev/null
# The file number, the report's first value, follows the header.
tr '\0' '\n' < "$WORK/inst/drive_c/DATA/OAK.704" | grep -q "F-12$" || fail "the report holds no F-12"
echo "ok"
