#!/usr/bin/env bash
# Prints the table of medians and ratios from the raw data of run.sh, which
# calls it at the end of every run; run it again to see the last run's table.
#
#   bench/report.sh [RESULTS]     (default bench/build/results)

set -euo pipefail

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
results=${1:-${BENCH_BUILD_DIR:-$bench_dir/build}/results}
[[ -f $results/settings ]] || { echo "report.sh: no results in $results: run bench/run.sh first" >&2; exit 1; }
# Written by run.sh, every value quoted for the shell.
# shellcheck source=/dev/null
source "$results/settings"

declare -A want=()
IFS=, read -ra phase_list <<<"$phases"
for phase in "${phase_list[@]}"; do want[$phase]=1; done
on() { [[ -n ${want[$1]:-} ]]; }
dialog_raw=$results/dialog.tsv
ops_time_raw=$results/operations-time.tsv
ops_ir_raw=$results/operations-callgrind.tsv
startup_candidates=(huemark minimal zenity yad gpick)
dialog_candidates=(huemark minimal)

# med FILE CANDIDATE MEASURE: the median of the values, empty if none.
med() {
    awk -F'\t' -v cand="$2" -v m="$3" 'NR > 1 && $2 == cand && $3 == m { print $4 }' "$1" \
        | sort -n \
        | awk '{ v[NR] = $1 } END {
              if (NR == 0) exit
              if (NR % 2) printf "%.6g\n", v[(NR + 1) / 2]
              else printf "%.6g\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# paired FILE MEASURE A B: A/B within each round or session, as "median
# (quartiles Q1-Q3, N pairs)"; pairs taken side by side cancel out much of
# the load that changes from one round to the next.
paired() {
    awk -F'\t' -v m="$2" -v a="$3" -v b="$4" '
        NR > 1 && $3 == m && ($2 == a || $2 == b) { if (!(($1, $2) in v)) v[$1, $2] = $4; r[$1] = 1 }
        END { for (k in r) if ((k, a) in v && (k, b) in v && v[k, b] > 0) print v[k, a] / v[k, b] }' "$1" \
        | sort -g \
        | awk '{ x[NR] = $1 } END {
              if (NR == 0) { print "-"; exit }
              q1 = x[int((NR + 3) / 4)]; q3 = x[int((3 * NR + 3) / 4)]
              med = NR % 2 ? x[(NR + 1) / 2] : (x[NR / 2] + x[NR / 2 + 1]) / 2
              printf "%.2f (quartiles %.2f-%.2f, %d pairs)\n", med, q1, q3, NR }'
}
count() { awk -F'\t' -v cand="$2" -v m="$3" 'NR > 1 && $2 == cand && $3 == m { n++ } END { print n + 0 }' "$1"; }
# fmt VALUE DIVISOR DECIMALS: VALUE / DIVISOR, or "-" when there is none.
fmt() { [[ -n $1 ]] && awk -v a="$1" -v b="$2" -v d="$3" 'BEGIN { printf "%.*f", d, a / b }' || echo "-"; }
ratio() { [[ -n $1 && -n $2 ]] && awk -v a="$1" -v b="$2" 'BEGIN { if (b == 0) print "-"; else printf "%.2f", a / b }' || echo "-"; }
commas() { echo "$1" | sed ':a; s/\B[0-9]\{3\}\>/,&/; ta'; }
row() { local label=$1; shift; printf '  %-40s' "$label"; printf '%10s' "$@"; printf '\n'; }

cat <<EOF

Huemark benchmark, $measured
machine:  $machine
display:  $display_note
huemark:  ${huemark}
raw data: $results/
EOF

aims=()
if on startup; then
    declare -A st_t st_m st_idle st_sw
    for cand in "${startup_candidates[@]}"; do
        st_t[$cand]=$(med "$startup_raw" "$cand" mapped_us)
        st_m[$cand]=$(med "$startup_raw" "$cand" vmhwm_kb)
        st_idle[$cand]=$(med "$startup_raw" "$cand" idle_cpu_us)
        st_sw[$cand]=$(med "$startup_raw" "$cand" idle_switches)
    done
    cat <<EOF

1. Start to the main window mapped, peak memory, rest (medians; $(count "$startup_raw" huemark mapped_us) starts each,
   $(count "$startup_raw" huemark idle_cpu_us) of them with $((idle_ms / 1000)) s at rest; huemark/X below 1.00: Huemark is faster or smaller)
EOF
    row "" "${startup_candidates[@]}"
    args=(); for c in "${startup_candidates[@]}"; do args+=("$(fmt "${st_t[$c]}" 1000 1)"); done
    row "start to mapped, ms" "${args[@]}"
    args=(); for c in "${startup_candidates[@]}"; do args+=("$(ratio "${st_t[huemark]}" "${st_t[$c]}")"); done
    row "  huemark/X" "${args[@]}"
    args=(); for c in "${startup_candidates[@]}"; do args+=("$(fmt "$(med "$startup_raw" "$c" instructions)" 1000000 1)"); done
    row "instructions to mapped (callgrind), M" "${args[@]}"
    args=(); for c in "${startup_candidates[@]}"; do args+=("$(ratio "$(med "$startup_raw" huemark instructions)" "$(med "$startup_raw" "$c" instructions)")"); done
    row "  huemark/X" "${args[@]}"
    args=(); for c in "${startup_candidates[@]}"; do args+=("$(fmt "${st_m[$c]}" 1024 1)"); done
    row "peak memory (VmHWM), MiB" "${args[@]}"
    args=(); for c in "${startup_candidates[@]}"; do args+=("$(ratio "${st_m[huemark]}" "${st_m[$c]}")"); done
    row "  huemark/X" "${args[@]}"
    args=(); for c in "${startup_candidates[@]}"; do args+=("$(fmt "${st_idle[$c]}" 1000 1)"); done
    row "processor time in $((idle_ms / 1000)) s at rest, ms" "${args[@]}"
    args=(); for c in "${startup_candidates[@]}"; do args+=("${st_sw[$c]:--}"); done
    row "  context switches" "${args[@]}"

    fastest_peer=""
    for c in zenity yad gpick; do
        [[ -n ${st_t[$c]} ]] || continue
        if [[ -z $fastest_peer ]] || awk -v a="${st_t[$c]}" -v b="${st_t[$fastest_peer]}" 'BEGIN { exit !(a < b) }'; then
            fastest_peer=$c
        fi
    done
    if [[ -n $fastest_peer && -n ${st_t[huemark]} ]]; then
        r=$(ratio "${st_t[huemark]}" "${st_t[$fastest_peer]}")
        aims+=("faster to start than every peer: huemark/$fastest_peer (the fastest) = $r")
    fi
    echo "  huemark/minimal start to mapped, paired by round: $(paired "$startup_raw" mapped_us huemark minimal)"
    aims+=("start within 1.05 times the minimal Qt window: huemark/minimal = $(ratio "$(med "$startup_raw" huemark instructions)" "$(med "$startup_raw" minimal instructions)") in instructions, $(ratio "${st_m[huemark]}" "${st_m[minimal]}") in peak memory ($(ratio "${st_t[huemark]}" "${st_t[minimal]}") in time)")
    aims+=("no processor time at rest: $(fmt "${st_idle[huemark]}" 1000 1) ms in $((idle_ms / 1000)) s after the start")
fi

if on dialog; then
    declare -A dlg_first dlg_later dlg_idle
    for cand in "${dialog_candidates[@]}"; do
        dlg_first[$cand]=$(med "$dialog_raw" "$cand" first_us)
        dlg_later[$cand]=$(med "$dialog_raw" "$cand" later_us)
        dlg_idle[$cand]=$(med "$dialog_raw" "$cand" idle_cpu_us)
    done
    cat <<EOF

2. Run! (Alt+R) to the colour dialog mapped (medians; $(count "$dialog_raw" huemark first_us) sessions, $((opens - 1)) later openings each;
   ratio = huemark/minimal, the minimal Qt window opening Qt's colour dialog from its menu bar)
EOF
    row "" huemark minimal ratio
    row "first time, ms" "$(fmt "${dlg_first[huemark]}" 1000 1)" "$(fmt "${dlg_first[minimal]}" 1000 1)" "$(ratio "${dlg_first[huemark]}" "${dlg_first[minimal]}")"
    row "later times, ms" "$(fmt "${dlg_later[huemark]}" 1000 1)" "$(fmt "${dlg_later[minimal]}" 1000 1)" "$(ratio "${dlg_later[huemark]}" "${dlg_later[minimal]}")"
    row "  first/later" "$(ratio "${dlg_first[huemark]}" "${dlg_later[huemark]}")" "$(ratio "${dlg_first[minimal]}" "${dlg_later[minimal]}")"
    row "processor time in $((idle_ms / 1000)) s at rest after, ms" "$(fmt "${dlg_idle[huemark]}" 1000 1)" "$(fmt "${dlg_idle[minimal]}" 1000 1)"
    row "  context switches" "$(med "$dialog_raw" huemark idle_switches)" "$(med "$dialog_raw" minimal idle_switches)"
    echo "  huemark/minimal first time, paired by session: $(paired "$dialog_raw" first_us huemark minimal)"
    help_first=$(med "$dialog_raw" huemark_help first_us)
    help_cold=$(med "$dialog_raw" huemark_help cold_us)
    echo "  F1 to Huemark's help window mapped (medians; $(count "$dialog_raw" huemark_help first_us) sessions, 2 later openings each;"
    echo "  the first time in a session loads the help module and opens the help file):"
    row "help first time, ms" "$(fmt "$help_first" 1000 1)"
    row "help later times, ms" "$(fmt "$(med "$dialog_raw" huemark_help later_us)" 1000 1)"
    row "help, first ever (index built), ms" "$(fmt "$help_cold" 1000 1)"
    aims+=("the first help command within 250 ms of the key: $(fmt "$help_first" 1000 1) ms, the first ever $(fmt "$help_cold" 1000 1) ms")
    cat <<EOF

3. Ctrl+C on the history entry: Huemark's processor time over $receipt_ms ms (medians of $(count "$dialog_raw" huemark receipt_cpu_us))
EOF
    row "" "ms" "ticks" "switches"
    row "from Ctrl+C (the receipt's pause)" "$(fmt "$(med "$dialog_raw" huemark receipt_cpu_us)" 1000 1)" \
        "$(med "$dialog_raw" huemark receipt_ticks)" "$(med "$dialog_raw" huemark receipt_switches)"
    row "just before, nothing happening" "$(fmt "$(med "$dialog_raw" huemark receipt_quiet_cpu_us)" 1000 1)" \
        "$(med "$dialog_raw" huemark receipt_quiet_ticks)" "$(med "$dialog_raw" huemark receipt_quiet_switches)"
    row "Ctrl+C to the clipboard taken, ms" "$(fmt "$(med "$dialog_raw" huemark receipt_copy_us)" 1000 2)"
    aims+=("no processor time at rest after use: $(fmt "${dlg_idle[huemark]}" 1000 1) ms in $((idle_ms / 1000)) s")
fi

if on ops; then
    # opval FILE LEVEL OP SIZE: the value for one cell.
    opval() {
        awk -F'\t' -v l="$2" -v o="$3" -v s="$4" -v col="$5" '$1 == l && $2 == o && $3 == s { print $col }' "$1"
    }
    tval() { awk -F'\t' -v l="$1" -v o="$2" -v s="$3" '$1 == "time" && $2 == l && $3 == o && $4 == s { print $5 }' "$ops_time_raw"; }
    hval() { awk -F'\t' -v l="$1" -v s="$2" '$1 == "heap" && $2 == l && $3 == s { print $4 }' "$ops_time_raw"; }
    fval() { awk -F'\t' -v l="$1" -v s="$2" '$1 == "fill" && $2 == l && $3 == s { print $4 }' "$ops_time_raw"; }
    human() { [[ -n $1 ]] && awk -v v="$1" 'BEGIN { if (v >= 1e6) printf "%.2fM", v / 1e6; else if (v >= 1e4) printf "%.0fk", v / 1e3; else printf "%.0f", v }' || echo "-"; }
    IFS=, read -ra size_list <<<"$sizes"
    small=${size_list[0]}
    large=${size_list[${#size_list[@]}-1]}
    cat <<EOF

4. History operations on the real classes (history_bench; logic: ColorPick, HistoryCopy, HistoryModel;
   window: the real MainWindow and its list view, offscreen). Per operation, by entries in the history;
   ratio = $(commas "$large") entries over $(commas "$small").
   instructions (callgrind):
EOF
    header=(); for s in "${size_list[@]}"; do header+=("$(commas "$s")"); done
    row "" "${header[@]}" "ratio"
    flat=()
    for level in logic window; do
        for op in pick copy-top copy-bottom; do
            args=()
            for s in "${size_list[@]}"; do args+=("$(human "$(opval "$ops_ir_raw" $level $op "$s" 4)")"); done
            r=$(ratio "$(opval "$ops_ir_raw" $level $op "$large" 4)" "$(opval "$ops_ir_raw" $level $op "$small" 4)")
            row "$level $op" "${args[@]}" "$r"
            flat+=("$level $op $r")
        done
    done
    echo "   time (median of $((op_rounds * op_count)) operations), microseconds:"
    row "" "${header[@]}" "ratio"
    for level in logic window; do
        for op in pick copy-top copy-bottom; do
            args=()
            for s in "${size_list[@]}"; do args+=("$(fmt "$(tval $level $op "$s")" 1000 1)"); done
            row "$level $op" "${args[@]}" "$(ratio "$(tval $level $op "$large")" "$(tval $level $op "$small")")"
        done
    done
    echo "   filling the history one entry after another on top, as picks do, ms:"
    for level in logic window; do
        args=(); for s in "${size_list[@]}"; do args+=("$(fmt "$(fval $level "$s")" 1000 1)"); done
        row "$level" "${args[@]}"
    done
    echo "   heap growth from the empty history, KiB; last column: per 1,000 entries at $(commas "$large"):"
    for level in logic window; do
        args=()
        for s in "${size_list[@]}"; do
            h=$(hval $level "$s")
            args+=("$( [[ -n $h ]] && awk -v h="$h" -v n="$s" 'BEGIN { printf "%.1f", h * n / 1000 / 1024 }' || echo -)")
        done
        row "$level" "${args[@]}" "$(fmt "$(hval $level "$large")" 1024 1)"
    done
    grows=()
    for f in "${flat[@]}"; do
        read -r level op r <<<"$f"
        [[ $r != - ]] && awk -v r="$r" 'BEGIN { exit !(r > 1.5) }' && grows+=("$level $op x$r")
    done
    if [[ ${#grows[@]} -eq 0 ]]; then
        aims+=("pick and copy cost flat in the history's length: yes, instructions within 1.5 times from $(commas "$small") to $(commas "$large") entries")
    else
        aims+=("pick and copy cost flat in the history's length: no, instructions at $(commas "$large") over $(commas "$small") entries:")
        aims+=("  $(IFS=,; echo "${grows[*]}" | sed 's/,/, /g')")
    fi
fi

if [[ ${#aims[@]} -gt 0 ]]; then
    echo
    echo "Aims (reported, never enforced):"
    printf '  %s\n' "${aims[@]}"
fi

