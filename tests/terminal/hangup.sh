# Termination requests while the user types: the form saves the report,
# the text being typed included, and gives the terminal back.
#  - kill -TERM of FORMENT (a shutdown, a user's kill), from a shell;
#  - the terminal window closed (a real hang-up of the terminal).
. "$(dirname "$0")/lib.sh"

install_demo
DATA="$WORK/inst/drive_c/DATA"

start_shell
saved() { [ -f "$DATA/$1" ] && tr '\0' '\n' < "$DATA/$1" | grep -q "$2"; }

shell_form OAK.704
text "F-2024-17"
wait_for "F-2024-17"
kill -TERM "$FE"
wait_for "status 143"
[ "$(alternate)" = 0 ] || fail "still in the form's screen"
shell_modes "$WORK/modes.after"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the terminal modes were not given back"
saved OAK.704 "F-2024-17" || fail "the typed value was not saved on SIGTERM"

# A second window whose terminal goes away under the form.
$T new-window -d -t t:1 "cd '$WORK/inst' && exec '$KWELL' FORMENT PINE.704"
wait_until "$T capture-pane -p -t t:1 | grep -q BORROWER/SUBJECT"
KW2=$($T display -p -t t:1 '#{pane_pid}')
FE2=$(children_of "$KW2")
$T send-keys -t t:1 -l "PINE-42"
wait_until "$T capture-pane -p -t t:1 | grep -q PINE-42"
$T kill-window -t t:1
wait_until "gone $KW2 && gone $FE2"
saved PINE.704 "PINE-42" || fail "the typed value was not saved when the terminal closed"
echo "ok"
