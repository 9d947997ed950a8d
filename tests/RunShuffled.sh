#!/bin/sh
# Runs a GoogleTest binary shuffled and repeated in one process, as the player runs everything in
# one process: no test may lean on the order or on state an earlier one left. A fresh seed each
# run; a failure prints the command that repeats its order.
binary=$1
shift
seed=$(( $(date +%s%N) / 1000 % 99999 + 1 ))
"$binary" --gtest_shuffle --gtest_repeat=3 --gtest_random_seed=$seed --gtest_brief=1 "$@"
status=$?
if [ $status -ne 0 ]; then
  echo "FAILED: $binary --gtest_shuffle --gtest_repeat=3 --gtest_random_seed=$seed"
fi
exit $status
