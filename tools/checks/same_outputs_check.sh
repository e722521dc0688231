#!/usr/bin/env bash
# Checks that two builds play the same: many random headless games (every way of play, length
# and difficulty, random seeds, random keys held for race passes, sometimes raced again) must
# give byte-identical traces, screenshots, text dumps, WAV files and exit statuses from both.
# Made for speed work: build the program before the change as the reference, then compare.
#
# Usage: tools/checks/same_outputs_check.sh REF_BINARY NEW_BINARY [COUNT [FIRST]]
#   COUNT games (300 by default) numbered from FIRST (1); game N is the same game on every
#   run. JOBS=N runs N games at once (4). Each binary finds its data as it would on its own
#   (--data DIR through KELVANE_CHECK_DATA).
set -euo pipefail

if [ $# -lt 2 ]; then
  sed -n '2,10p' "$0" >&2
  exit 2
fi
ref=$(realpath "$1")
new=$(realpath "$2")
count=${3:-300}
first=${4:-1}
work=$(mktemp -d)
[ -n "${KEEP:-}" ] && echo "outputs in $work" >&2
[ -n "${KEEP:-}" ] || trap 'rm -rf "$work"' EXIT

solo_keys='MJSTL0123456789<>Hmjstl0123456789,.h'
pair_keys='ADG1Y23456QWERTZBCadg!y@#$%^qwertzbcK;`7]890-=UIOP[N/,k:~&}*()_+uiopn?<'
specials=('{Esc}' '{Bksp}' '{Ctrl-D}' '{{' '{Enter}')

# Random keys in bursts, each burst typed at one race pass, for the keys given.
bursts() {
  local keys=$1 out='' p n k
  for ((p = -28; p < 600; p += 1 + RANDOM % 9)); do
    ((RANDOM % 100 < 35)) || continue
    out+="{pass $p}"
    for ((n = 1 + RANDOM % 5; n > 0; n--)); do
      if ((RANDOM % 100 < 6)); then
        out+=${specials[RANDOM % ${#specials[@]}]}
      else
        k=${keys:RANDOM % ${#keys}:1}
        out+=$k
      fi
    done
  done
  printf '%s' "$out"
}

# Plays game $1 on both binaries into $work/$1/{ref,new} and compares; prints a line on a
# difference.
play() {
  local i=$1 mode length difficulty seed script games g args dir
  RANDOM=$((i * 7919 + 17))
  mode=$((1 + RANDOM % 3))
  length=$((RANDOM % 10))
  difficulty=$((RANDOM % 10))
  case $((RANDOM % 4)) in
    0) seed=$((RANDOM % 64001 - 32000)) ;;
    1) seed="$((RANDOM % 200)).$((RANDOM % 1000))" ;;
    2) seed="-$((RANDOM % 9)).$((RANDOM % 100))e$((RANDOM % 3))" ;;
    *) seed=$((RANDOM % 10)) ;;
  esac
  games=$((RANDOM % 5 == 0 ? 2 : 1))
  script=''
  for ((g = 1; g <= games; g++)); do
    case $mode in
      1) script+=$(bursts "$solo_keys") ;;
      3) script+=$(bursts "$pair_keys") ;;
    esac
    # After the race: a key ends the taunt, then race again or not.
    script+='{wait}x'
    if ((g < games)); then script+='y'; else script+='n'; fi
  done
  args=(--headless --seed "$seed" --mode "$mode" --length "$length"
    --difficulty "$difficulty" --no-instructions --max-passes 3000 --type "$script")
  [ -n "${KELVANE_CHECK_DATA:-}" ] && args+=(--data "$KELVANE_CHECK_DATA")
  for side in ref new; do
    dir=$work/$i/$side
    mkdir -p "$dir"
    local binary=$ref
    [ "$side" = new ] && binary=$new
    set +e
    "$binary" "${args[@]}" --trace "$dir/trace.jsonl" --screenshot "$dir/screen.png" \
      --text-dump "$dir/text.txt" --wav "$dir/sound.wav" >"$dir/out" 2>"$dir/err"
    echo "status $?" >>"$dir/out"
    set -e
  done
  local differ=''
  for f in trace.jsonl screen.png text.txt sound.wav out err; do
    cmp -s "$work/$i/ref/$f" "$work/$i/new/$f" || differ+=" $f"
  done
  if [ -n "$differ" ]; then
    printf 'game %d differs in%s: kelvane' "$i" "$differ"
    printf ' %q' "${args[@]}"
    printf '\n'
  else
    [ -n "${KEEP:-}" ] || rm -rf "${work:?}/$i"
  fi
}

export -f play bursts
export ref new work solo_keys pair_keys
export KELVANE_CHECK_DATA
# Arrays do not pass through the environment: each game makes its own.
specials_text=$(declare -p specials)
export specials_text

report=$work/report
seq "$first" $((first + count - 1)) |
  xargs -P "${JOBS:-4}" -I{} bash -c 'eval "$specials_text"; play {}' >"$report"
if [ -s "$report" ]; then
  cat "$report"
  echo "$(wc -l <"$report") of $count games differ." >&2
  exit 1
fi
echo "All $count games (from game $first) give the same outputs."
