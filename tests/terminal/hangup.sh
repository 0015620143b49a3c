# Termination requests while the user types: the form saves the report,
# the text being typed included, and gives the terminal back.
#  - kill -TERM of FORMENT (a shutdown, a user's kill), from a shell;
#  - the terminal window closed (a real hang-up of the terminal).
. "$(dirname "$0")/lib.sh"

install_demo
DATA="$WORK/inst/drive_c/DATA"

start "exec env PS1='$ ' bash --norc --noprofile -i"
wait_for '$'
SHELL_PID=$($T display -p -t t '#{pane_pid}')
wait_until() {
    i=0
    until eval "$1"; do
        [ $i -lt 100 ] || fail "never: $1"
        sleep 0.1
        i=$((i + 1))
    done
}
gone() { ! kill -0 "$1" 2>/dev/null || grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null; }
saved() { [ -f "$DATA/$1" ] && tr '\0' '\n' < "$DATA/$1" | grep -q "$2"; }

text "cd inst && stty -g > '$WORK/modes.before'"
keys Enter
text "'$KWELL' FORMENT OAK.704; echo \"status \$?\""
keys Enter
wait_for "**** BORROWER/SUBJECT ****"
KW=$(ps -o tpgid= -p "$SHELL_PID" | tr -d ' ')
FE=$(cat "/proc/$KW/task/$KW/children" | tr -d ' ')
text "F-2024-17"
wait_for "F-2024-17"
kill -TERM "$FE"
wait_for "status 143"
[ "$($T display -p -t t '#{alternate_on}')" = 0 ] || fail "still in the form's screen"
text "stty -g > '$WORK/modes.after'"
keys Enter
wait_until "[ -s '$WORK/modes.after' ]"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the terminal modes were not given back"
saved OAK.704 "F-2024-17" || fail "the typed value was not saved on SIGTERM"

# A second window whose terminal goes away under the form.
$T new-window -d -t t:1 "cd '$WORK/inst' && exec '$KWELL' FORMENT PINE.704"
i=0
until $T capture-pane -p -t t:1 | grep -q "BORROWER/SUBJECT"; do
    [ $i -lt 100 ] || fail "the form did not start in the second window"
    sleep 0.1
    i=$((i + 1))
done
KW2=$($T display -p -t t:1 '#{pane_pid}')
FE2=$(cat "/proc/$KW2/task/$KW2/children" | tr -d ' ')
$T send-keys -t t:1 -l "PINE-42"
i=0
until $T capture-pane -p -t t:1 | grep -q "PINE-42"; do
    [ $i -lt 100 ] || fail "the typed text did not show"
    sleep 0.1
    i=$((i + 1))
done
$T kill-window -t t:1
wait_until "gone $KW2 && gone $FE2"
saved PINE.704 "PINE-42" || fail "the typed value was not saved when the terminal closed"
echo "ok"
