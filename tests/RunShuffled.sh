#!/bin/sh
# Runs a GoogleTest binary shuffled and repeated in one process, as the player runs everything in
# one process: no test may lean on the order or on state an earlier one left. A fresh seed each
# run; a failure prints the command that repeats its order. ORVIK_TEST_REPEAT sets the number of
# passes (3 by default).
binary=$1
shift
seed=$(( $(date +%s%N) / 1000 % 99999 + 1 ))
repeat=${ORVIK_TEST_REPEAT:-3}
"$binary" --gtest_shuffle --gtest_repeat=$repeat --gtest_random_seed=$seed --gtest_brief=1 "$@"
status=$?
if [ $status -ne 0 ]; then
  echo "FAILED: $binary --gtest_shuffle --gtest_repeat=$repeat --gtest_random_seed=$seed"
fi
exit $status
