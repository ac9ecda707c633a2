#!/bin/sh
# A teacher's tool run under a file-size limit of nothing: its write fails as on a full
# disk and is told, the tool ends with its own failure code, and nothing is left in the
# folder it wrote to. A tool that the limit's signal ends fails here.
# Usage: write_under_a_file_size_limit.sh CODE TOOL ARGS...   where @OUT@ in ARGS is a
# fresh empty folder.
set -u
code=$1
tool=$2
shift 2
out=$(mktemp -d) || exit 1
trap 'rm -rf "$out"' EXIT
for arg do
  shift
  case $arg in @OUT@*) arg="$out${arg#@OUT@}" ;; esac
  set -- "$@" "$arg"
done
# The messages come through a pipe, which the limit does not touch.
told=$( (ulimit -f 0 && exec "$tool" "$@") 2>&1 >/dev/null)
status=$?
echo "$told"
if [ "$status" -ne "$code" ]; then
  echo "ended with $status instead of $code"
  exit 1
fi
case $told in
  *"не удалось записать"*) ;;
  *) echo "the failed write was not told"; exit 1 ;;
esac
left=$(ls -A "$out")
if [ -n "$left" ]; then
  echo "left behind: $left"
  exit 1
fi
