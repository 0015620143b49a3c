# A user fills in the market grid in a real terminal: the subject's address
# and price on D, a comparable's price and two adjustments on E, and sees
# the net and gross figures and the adjusted price at once; "==" on
# comparable 2 shows the subject's values there; the saved report holds the
# computed values.
. "$(dirname "$0")/lib.sh"

install_demo
REPORT="$WORK/inst/drive_c/DATA/GRIDT.704"

# The first grid's values follow those of A-1, B-1, B-2, C-1 and C-2 (105
# in all); after the header and its Ctrl-Z each value ends with a NUL.
grid_value() {
    tail -c +130 "$REPORT" | tr '\0' '\n' | sed -n "$((105 + $1 + 1))p"
}
# Move on with Enter and wait for the next field's code on row 0.
next() { keys Enter; wait_for "$1"; }

start "cd inst && '$KWELL' FORMENT GRIDT.704"
wait_for "**** BORROWER/SUBJECT ****"
keys F1
wait_for "Please Make a Selection"
text "D"
wait_for "D-1-1"
text "12 Elm St"
next "D-1-2"
next "D-1-3"
text "150000"
next "D-1-4"
keys F1
wait_for "Please Make a Selection"
text "E"
wait_for "E-1-21"
next "E-1-22"
next "E-1-23"
next "E-1-24"
text "100000"
next "E-1-25"
next "E-1-26"
text "-5000"
next "E-1-27"
next "E-1-28"
text "+3000"
next "E-1-29"
# Net -2000, gross 8.0%, net -2.0%, adjusted $98000 under comparable 1.
row 21 | grep -q "NET  \$  -2000" || fail "net adjustment: $(row 21)"
row 22 | grep -q " 8.0% -2.0% \$  98000" || fail "percentages and adjusted price: $(row 22)"

keys F1
wait_for "Please Make a Selection"
text "F"
wait_for "F-1-56"
text "=="
next "F-1-57"
# Comparable 2's address and price are the subject's now.
[ "$(row 2 | grep -o '12 Elm St' | wc -l)" = 2 ] || fail "address not copied: $(row 2)"
row 5 | grep -q "N/A         \$  150000" || fail "price not copied: $(row 5)"
row 22 | grep -q "\$ 150000" || fail "comparable 2's adjusted price: $(row 22)"

keys F3
wait_for "Are you sure <Y/N>? Y"
keys Enter
# Leaving the report comes back to the report desk; F3 there ends.
wait_for "**** REPORTS ****"
keys F3
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "kwell ended with $rc"

[ "$(grid_value 23)" = "  100000" ] || fail "comparable 1's price: '$(grid_value 23)'"
[ "$(grid_value 126)" = "  -2000" ] || fail "net adjustment saved: '$(grid_value 126)'"
[ "$(grid_value 127)" = " 8.0" ] || fail "gross percentage saved: '$(grid_value 127)'"
[ "$(grid_value 128)" = "-2.0" ] || fail "net percentage saved: '$(grid_value 128)'"
[ "$(grid_value 129)" = "  98000" ] || fail "adjusted price saved: '$(grid_value 129)'"
[ "$(grid_value 55)" = "12 Elm St" ] || fail "comparable 2's address saved: '$(grid_value 55)'"
[ "$(grid_value 133)" = " 150000" ] || fail "comparable 2's adjusted price saved: '$(grid_value 133)'"
echo "ok"
