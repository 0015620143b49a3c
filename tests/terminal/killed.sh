# The form killed outright from a job-control shell.
#  - kill -9 of FORMENT: kwell, which stays, gives the terminal back (main
#    screen, the shell's modes) before it ends.
#  - kill -9 of kwell: FORMENT, left without its loader, saves the work
#    (the text being typed too) and ends; the next kwell removes the area
#    folder the killed one left.
. "$(dirname "$0")/lib.sh"

install_demo
REPORT="$WORK/inst/drive_c/DATA/OAK.704"
RUNTIME="$WORK/run"
mkdir -m 700 "$RUNTIME"

start "exec env PS1='$ ' XDG_RUNTIME_DIR='$RUNTIME' bash --norc --noprofile -i"
wait_for '$'
SHELL_PID=$($T display -p -t t '#{pane_pid}')
alternate() { $T display -p -t t '#{alternate_on}'; }
# Wait (up to 10 s) for a condition given as a command.
wait_until() {
    i=0
    until eval "$1"; do
        [ $i -lt 100 ] || fail "never: $1"
        sleep 0.1
        i=$((i + 1))
    done
}
# kwell (the foreground job) and FORMENT (its child), once the form shows.
find_programs() {
    wait_for "**** BORROWER/SUBJECT ****"
    KW=$(ps -o tpgid= -p "$SHELL_PID" | tr -d ' ')
    FE=$(cat "/proc/$KW/task/$KW/children" | tr -d ' ')
    [ -n "$FE" ] || fail "no FORMENT under kwell $KW"
}
gone() { ! kill -0 "$1" 2>/dev/null || grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null; }

text "cd inst && stty -g > '$WORK/modes.before'"
keys Enter

# kill -9 of FORMENT.
text "'$KWELL' FORMENT OAK.704; echo \"status \$?\""
keys Enter
find_programs
kill -KILL "$FE"
wait_for "status 137"
[ "$(alternate)" = 0 ] || fail "still in the form's screen after FORMENT was killed"
text "stty -g > '$WORK/modes.after'"
keys Enter
wait_until "[ -s '$WORK/modes.after' ]"
cmp -s "$WORK/modes.before" "$WORK/modes.after" || fail "the shell's terminal modes were not given back"

# kill -9 of kwell.
text "clear; '$KWELL' FORMENT OAK.704"
keys Enter
find_programs
text "F-2024-17"
wait_for "F-2024-17"
kill -KILL "$KW"
wait_until "gone $FE"
wait_until "[ \"\$(alternate)\" = 0 ]"
tr '\0' '\n' < "$REPORT" | grep -q "F-2024-17" || fail "the typed value was not saved"
[ "$(ls "$RUNTIME" | wc -l)" = 1 ] || fail "the killed kwell's folder: $(ls "$RUNTIME")"

# The next kwell cleans up after the killed one.
text "clear; '$KWELL' FORMENT OAK.704"
keys Enter
find_programs
[ "$(ls "$RUNTIME" | wc -l)" = 1 ] || fail "the old folder is still there: $(ls "$RUNTIME")"
keys Escape
wait_for "Exit Without Saving? (Y/N)"
text "Y"
wait_until "[ -z \"\$(ls '$RUNTIME')\" ]"
echo "ok"
