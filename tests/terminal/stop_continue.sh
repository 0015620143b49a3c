# A user stops the form from a job-control shell and brings it back with
# fg, again and again: every time the shell gets a clean terminal, and
# every time the form comes back whole and takes keys.  The stop is the
# terminal's suspend signal to the whole foreground job (Ctrl-Z is a key
# of the programs, so it is sent as the terminal driver would send it).
. "$(dirname "$0")/lib.sh"

CYCLES=25
install_demo
REPORT="$WORK/inst/drive_c/DATA/OAK.704"

start "exec env PS1='$ ' bash --norc --noprofile -i"
wait_for '$'
text "cd inst && '$KWELL' FORMENT OAK.704"
keys Enter
wait_for "**** BORROWER/SUBJECT ****"
SHELL_PID=$($T display -p -t t '#{pane_pid}')

alternate() { $T display -p -t t '#{alternate_on}'; }
# Wait (up to 10 s) until the window is (1) or is not (0) in the form's
# alternate screen.
wait_alternate() {
    i=0
    while [ "$(alternate)" != "$1" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    [ "$(alternate)" = "$1" ]
}

n=1
while [ $n -le $CYCLES ]; do
    job=$(ps -o tpgid= -p "$SHELL_PID" | tr -d ' ')
    [ -n "$job" ] && [ "$job" != "$SHELL_PID" ] || fail "cycle $n: the form is not the foreground job"
    kill -TSTP "-$job"
    wait_alternate 0 || fail "cycle $n: the terminal was not given back"
    i=0
    until [ "$($T capture-pane -p -S - -t t | grep -c "Stopped")" -ge $n ]; do
        [ $i -lt 100 ] || fail "cycle $n: the shell did not see the job stop"
        sleep 0.1
        i=$((i + 1))
    done
    keys f g Enter
    wait_alternate 1 || fail "cycle $n: the form did not come back"
    i=0
    until row 0 | grep -q "^A-1-1 .*OAK"; do
        [ $i -lt 100 ] || fail "cycle $n: the form was not drawn again"
        sleep 0.1
        i=$((i + 1))
    done
    n=$((n + 1))
done

# Keys still go to the form.
text "F-2024-17"
keys Enter
wait_for "A-1-2"
keys F3
wait_for "Are you sure <Y/N>? Y"
keys Enter
wait_alternate 0 || fail "the form did not give the terminal back at the end"
tr '\0' '\n' < "$REPORT" | grep -q "F-2024-17" || fail "the typed value is not in the report"
echo "ok"
