#!/usr/bin/env python3
"""Turns the benchmark results of bench/run into bench/report.md and bench/report.png.

usage: bench_report.py RESULTS_DIR REPORT_MD REPORT_PNG
"""
import json
import math
import os
import subprocess
import sys

results, report_md, report_png = sys.argv[1], sys.argv[2], sys.argv[3]


def load(name):
    path = os.path.join(results, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def medians(doc):
    """name (without the _median suffix) -> benchmark entry of its median."""
    out = {}
    if not doc:
        return out
    for b in doc["benchmarks"]:
        name = b["name"]
        if b.get("aggregate_name") == "median":
            out[name[: -len("_median")]] = b
        elif b.get("run_type") == "iteration" and name not in out:
            out[name] = b
    return out


def repetitions(doc):
    """run name -> the entries of its repetitions, in order (one entry without repetitions)."""
    out = {}
    if not doc:
        return out
    for b in doc["benchmarks"]:
        if b.get("run_type") == "iteration":
            out.setdefault(b.get("run_name", b["name"]), []).append(b)
    return out


def median(values):
    v = sorted(values)
    if not v:
        return 0
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def spread(values, fmt="%.2f"):
    """The range of values over the repetitions, as text: "a–b" (one value alone)."""
    if len(values) < 2:
        return "one run"
    return (fmt + "–" + fmt) % (min(values), max(values))


def paired(a, b, f):
    """f over the repetitions of two benchmarks taken pairwise, in run order."""
    return [f(x, y) for x, y in zip(a, b)]


def us(entry):
    """Real time of an entry in microseconds."""
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[entry["time_unit"]]
    return entry["real_time"] * scale


SETS = ["large", "medium", "small", "medium_offscreen"]
lines = []
checks = []


def check(what, ok, detail):
    checks.append((what, ok, detail))


fill = medians(load("fill.json"))
fill_reps = repetitions(load("fill.json"))
peers1 = medians(load("peers_1.json"))
peers1_reps = repetitions(load("peers_1.json"))
peers_default = medians(load("peers_default.json"))
scale = medians(load("scale.json"))
scale_reps = repetitions(load("scale.json"))
frame = medians(load("frame.json"))
frame_reps = repetitions(load("frame.json"))
models = medians(load("models.json"))
idle = load("idle.json")
context = (load("fill.json") or {}).get("context", {})

lines.append("# Tavrelo benchmark report")
lines.append("")
lines.append(
    "Written by `bench/run` from one run of the release build on this machine (%s CPUs at %s MHz, "
    "one core used). Every figure is the median of the repetitions of its benchmark; ratios are "
    "taken between medians of the same run, and each carries in brackets its range over the "
    "repetitions (the ratio of each repetition on its own)."
    % (context.get("num_cpus", "?"), context.get("mhz_per_cpu", "?"))
)
lines.append("")

# ---- Fill rate ------------------------------------------------------------------------
lines.append("## Fill rate")
lines.append("")
lines.append("`Fill_Triangle16` against a plain fill of exactly the same pixel spans with 16-byte "
             "stores (the memory-bandwidth limit), the two by turns in one loop, and against the peer "
             "rasterisers (one thread for llvmpipe unless said).")
lines.append("")
lines.append("| Set | Triangles | Pixels | Ours (µs) | Plain fill (µs) | Ours / plain | SDL2 software (µs) | Ours faster by | llvmpipe 1 thread (µs) | Ours faster by | llvmpipe default (µs) |")
lines.append("|---|---|---|---|---|---|---|---|---|---|---|")
limits = {"large": 1.5, "medium": 2.5, "small": 2.2}
for i, name in enumerate(SETS):
    ours = fill.get("BM_Fill_Rate/%d" % i)
    if not ours:
        continue
    ours_reps = fill_reps.get("BM_Fill_Rate/%d" % i, [ours])
    sdl = peers1.get("BM_SDL_RenderGeometry/%d" % i)
    lp1 = peers1.get("BM_OSMesa_llvmpipe/%d" % i)
    lpd = peers_default.get("BM_OSMesa_llvmpipe/%d" % i)
    ratios = [r["ratio"] for r in ours_reps]
    ratio = median(ratios)
    ours_us = ours["ours_us"]
    row = "| %s | %d | %d | %.1f | %.1f | %.2f× (%s) |" % (
        name, ours.get("triangles", 0), ours.get("pixels", 0), ours_us, ours["plain_us"], ratio, spread(ratios))
    peer_cells = []
    for peer, key in ((sdl, "BM_SDL_RenderGeometry/%d" % i), (lp1, "BM_OSMesa_llvmpipe/%d" % i)):
        if peer:
            faster = paired(peers1_reps.get(key, [peer]), ours_reps, lambda p, o: us(p) / o["ours_us"])
            peer_cells.append((us(peer), us(peer) / ours_us, faster))
            row += " %.1f | %.1f× (%s) |" % (us(peer), us(peer) / ours_us, spread(faster, "%.1f"))
        else:
            peer_cells.append(None)
            row += " – | – |"
    row += (" %.1f |" % us(lpd)) if lpd else " – |"
    lines.append(row)
    if name in limits:
        check("Fill_Triangle16 on %s triangles within %.1f× of the plain fill" % (name, limits[name]),
              ratio <= limits[name], "%.2f× (%s)" % (ratio, spread(ratios)))
    for cell, peer_name in zip(peer_cells, ("SDL2's software renderer", "single-threaded llvmpipe")):
        if cell:
            check("faster than %s on %s" % (peer_name, name), cell[1] > 1,
                  "%.1f× faster (%s)" % (cell[1], spread(cell[2], "%.1f")))
lines.append("")

# ---- Frame ------------------------------------------------------------------------------
f = frame.get("BM_Frame_Standard_Demo/iterations:2")
if f:
    lines.append("## The running frame")
    lines.append("")
    lines.append("The real game on the headless backend (its virtual clock makes the 33 ms pacing wait "
                 "free) replaying `bench/demos/standard.demo`, a flight across the whole field and back "
                 "through every kind of entity: %d running frames." % f["frames"])
    lines.append("")
    lines.append("| Figure | µs |")
    lines.append("|---|---|")
    f_reps = frame_reps.get("BM_Frame_Standard_Demo/iterations:2", [f])
    per_fills = [r["frame_per_three_fills"] for r in f_reps]
    lines.append("| median frame | %.0f |" % f["median_us"])
    lines.append("| 99th percentile | %.0f |" % f["p99_us"])
    lines.append("| three full-screen fills with plain 16-byte stores, timed between the demo's runs | %.0f |"
                 % f["three_fills_us"])
    lines.append("| median frame / three fills | %.2f× (%s) |" % (median(per_fills), spread(per_fills)))
    stages = [("fills", "clear and fills"), ("update", "keyboard, motion, lights, camera matrix"),
              ("submit_cull", "submission and culling (with the hit tests)"), ("backface", "back faces"),
              ("lighting", "lighting"), ("camera", "camera"), ("sort", "sort"),
              ("project_screen", "projection and screen mapping"), ("text", "text (status lines)"),
              ("draw", "drawing"), ("help_text", "text (help overlay)"), ("present", "presentation")]
    for key, label in stages:
        lines.append("| median of stage: %s | %.1f |" % (label, f["stage_%s_us" % key]))
    lines.append("")
    check("running frame median ≤ 500 µs (1.5 % of the 33 ms budget)", f["median_us"] <= 500,
          "%.0f µs = %.2f %% of the budget" % (f["median_us"], f["median_us"] / 330.0))
    check("running frame median ≤ 2× three full-screen fills timed in the same run",
          median(per_fills) <= 2.0, "%.2f× (%s): %.0f µs against %.0f µs"
          % (median(per_fills), spread(per_fills), f["median_us"], f["three_fills_us"]))

s = frame.get("BM_Startup_To_Intro/iterations:20")
if s:
    lines.append("## Start-up")
    lines.append("")
    lines.append("| Figure | ms |")
    lines.append("|---|---|")
    lines.append("| `Game_Init` to the intro's first presentation | %.2f |" % (s["to_intro_us"] / 1000))
    lines.append("| of which `Build_Rgb_Lookup`(16) | %.3f |" % (s["rgb_lookup_us"] / 1000))
    lines.append("| of which the nine meshes | %.2f |" % (s["load_meshes_us"] / 1000))
    lines.append("")
    check("start-up to the intro ≤ 100 ms", s["to_intro_us"] <= 100000, "%.1f ms" % (s["to_intro_us"] / 1000))

# ---- Scale ------------------------------------------------------------------------------
SIZES = [1000, 4000, 16000, 32768]
STAGES = [("backface_us", "back faces"), ("lighting_us", "lighting"), ("camera_us", "camera"),
          ("sort_us", "sort"), ("project_screen_us", "projection+screen"), ("draw_us", "drawing"),
          ("total_us", "all stages")]
table = {}
for mode, wire in (("solid", 0), ("wire", 1)):
    for n in SIZES:
        e = scale.get("BM_Scale/%d/%d/min_time:0.500" % (n, wire))
        if e:
            table[(mode, n)] = e
if table:
    lines.append("## Render-list scale")
    lines.append("")
    lines.append("Lists of lit triangles (about 13 pixels across, half facing the eye, all four lights on) "
                 "through every stage; medians in µs.")
    lines.append("")
    for mode in ("solid", "wire"):
        lines.append("**%s**" % mode)
        lines.append("")
        lines.append("| Triangles | " + " | ".join(label for _, label in STAGES) + " |")
        lines.append("|---" * (len(STAGES) + 1) + "|")
        for n in SIZES:
            e = table.get((mode, n))
            if e:
                lines.append("| %d | " % n + " | ".join("%.0f" % e[k] for k, _ in STAGES) + " |")
        lines.append("")
    # Growth between successive sizes, relative to n log n. The render polygons take 128
    # bytes each: 1,000 and 4,000 of them stay in a core's L2 cache, 16,000 and 32,768
    # do not, so the step from 4,000 to 16,000 also pays the move from L2 to L3.
    lines.append("Growth between successive sizes, as the cost ratio over the n·log₂n ratio (1.00 is "
                 "exactly n log n, below it slower growth), with its range over the repetitions. A render "
                 "polygon takes 128 bytes, the fields of the stages in its first 64: lists of "
                 "1,000 and 4,000 stay in a core's L2 cache, lists of 16,000 and 32,768 do not, so the "
                 "middle step also pays for the move to L3; the last step compares two lists in the same "
                 "level of the memory hierarchy.")
    lines.append("")
    lines.append("| Stage | " + " | ".join("%d→%d" % (SIZES[i], SIZES[i + 1]) for i in range(len(SIZES) - 1)) + " |")
    lines.append("|---" * len(SIZES) + "|")
    worst_last = 0
    for key, label in STAGES:
        cells = []
        for i in range(len(SIZES) - 1):
            a, b = table.get(("solid", SIZES[i])), table.get(("solid", SIZES[i + 1]))
            if a and b and a[key] > 0:
                nlogn = (SIZES[i + 1] * math.log2(SIZES[i + 1])) / (SIZES[i] * math.log2(SIZES[i]))
                g = (b[key] / a[key]) / nlogn
                runs_a = scale_reps.get("BM_Scale/%d/0/min_time:0.500" % SIZES[i], [a])
                runs_b = scale_reps.get("BM_Scale/%d/0/min_time:0.500" % SIZES[i + 1], [b])
                each = paired(runs_a, runs_b, lambda x, y: (y[key] / x[key]) / nlogn if x[key] > 0 else 0)
                cells.append("%.2f (%s)" % (g, spread(each)))
                if i == len(SIZES) - 2 and key != "total_us":
                    worst_last = max(worst_last, g)
            else:
                cells.append("–")
        lines.append("| %s | %s |" % (label, " | ".join(cells)))
    lines.append("")
    full = table.get(("solid", 32768))
    if full:
        totals = [r["total_us"] / 1000 for r in scale_reps.get("BM_Scale/32768/0/min_time:0.500", [full])]
        check("32,768 triangles lit, sorted and drawn solid ≤ 6 ms", full["total_us"] <= 6000,
              "%.1f ms (%s)" % (full["total_us"] / 1000, spread(totals, "%.1f")))
    check("every stage grows no faster than n log n (16,000 → 32,768, both beyond L2; 1.25× allowed for noise)",
          worst_last <= 1.25, "worst ratio to n log n %.2f" % worst_last)

    # The chart.
    data = os.path.join(results, "scale.dat")
    with open(data, "w") as out:
        for n in SIZES:
            e = table.get(("solid", n))
            if e:
                out.write("%d " % n + " ".join("%.3f" % (e[k] / 1000.0) for k, _ in STAGES) + "\n")
    plot = ["set terminal png size 900,600",
            'set output "%s"' % report_png,
            'set title "Time per stage against render-list size (solid, four lights, sorted)"',
            'set xlabel "triangles in the render list"', 'set ylabel "ms (median)"',
            'set logscale xy', 'set key left top', 'set grid']
    series = []
    for i, (_, label) in enumerate(STAGES):
        series.append('"%s" using 1:%d with linespoints title "%s"' % (data, i + 2, label))
    plot.append("plot " + ", ".join(series))
    subprocess.run(["gnuplot"], input="\n".join(plot) + "\n", text=True, check=True)

# ---- Lighting and lookup ------------------------------------------------------------------
light = models.get("BM_Light_Render_List16")
if light or models:
    lines.append("## Lighting pass and colour table")
    lines.append("")
    lines.append("| Benchmark | µs |")
    lines.append("|---|---|")
    for name, e in sorted(models.items()):
        lines.append("| %s | %.1f |" % (name, us(e)))
    lines.append("")

# ---- The web build ----------------------------------------------------------------------
def runs(name):
    path = os.path.join(results, name)
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]


native_runs, web_runs = runs("replay_native.jsonl"), runs("replay_web.jsonl")
if native_runs and web_runs:
    def median_of(values):
        values = sorted(values)
        return values[len(values) // 2]
    n_med = median_of([r["median_us"] for r in native_runs])
    w_med = median_of([r["median_us"] for r in web_runs])
    n_p99 = median_of([r["p99_us"] for r in native_runs])
    w_p99 = median_of([r["p99_us"] for r in web_runs])
    node = open(os.path.join(results, "node_version.txt")).read().strip() \
        if os.path.exists(os.path.join(results, "node_version.txt")) else "?"
    lines.append("## The running frame in the browser")
    lines.append("")
    lines.append("The replay tool on `bench/demos/standard.demo` (%d running frames), built natively "
                 "(release) and for the web (WebAssembly with SIMD, run under node %s, whose V8 is "
                 "Chromium's JavaScript and WebAssembly engine), with `--frame-times`: the running frame from its first stage to its "
                 "presentation, as in the frame benchmark above. Medians of %d runs of each."
                 % (native_runs[0]["frames"], node, len(web_runs)))
    lines.append("")
    lines.append("| Build | median frame (µs) | 99th percentile (µs) |")
    lines.append("|---|---|---|")
    lines.append("| native | %.0f | %.0f |" % (n_med, n_p99))
    lines.append("| web | %.0f | %.0f |" % (w_med, w_p99))
    # The runs of the two builds alternate, so each web run has a native one beside it.
    each = paired([r["median_us"] for r in web_runs], [r["median_us"] for r in native_runs], lambda w, n: w / n)
    each_p99 = paired([r["p99_us"] for r in web_runs], [r["p99_us"] for r in native_runs], lambda w, n: w / n)
    lines.append("| web / native | %.2f× (%s) | %.2f× (%s) |"
                 % (w_med / n_med, spread(each), w_p99 / n_p99, spread(each_p99)))
    lines.append("")
    check("the web build's running frame within 2× of the native one", w_med <= 2.0 * n_med,
          "%.0f µs against %.0f µs = %.2f× (%s)" % (w_med, n_med, w_med / n_med, spread(each)))

# ---- Idle -------------------------------------------------------------------------------
if idle:
    share = 100.0 * idle["cpu_ticks"] / (idle["ticks_per_second"] * idle["seconds"])
    paused = idle.get("paused_cpu_ticks")
    lines.append("## Idle")
    lines.append("")
    lines.append("The real SDL game left in its running state for %d s under Xvfb (1280 × 800, software "
                 "GL only, so the picture is scaled into the window's own surface): %.1f %% of one core."
                 % (idle["seconds"], share))
    if paused is not None:
        paused_share = 100.0 * paused / (idle["ticks_per_second"] * idle["seconds"])
        lines.append("Then paused for %d s (presented once per display refresh): %.1f %% of one core."
                     % (idle["seconds"], paused_share))
    lines.append("")
    check("the running game idles at ≤ 3 % of one core", share <= 3.0, "%.1f %%" % share)
    if paused is not None:
        check("the paused game at ≤ 2 % of one core", paused_share <= 2.0, "%.1f %%" % paused_share)

# ---- Targets ----------------------------------------------------------------------------
head = ["## Targets", "", "| Target | Met | Measured |", "|---|---|---|"]
for what, ok, detail in checks:
    head.append("| %s | %s | %s |" % (what, "yes" if ok else "**no**", detail))
head.append("")
lines[3:3] = head

# Sections measured by commands of their own (./fuzz, bench/audio-underruns) are kept
# from the report this one replaces.
generated = set(l for l in lines if l.startswith("## "))
kept = []
if os.path.exists(report_md):
    keep = False
    for line in open(report_md, encoding="utf-8").read().split("\n"):
        if line.startswith("## "):
            keep = line not in generated and line != "## Targets"
        if keep:
            kept.append(line)
while kept and not kept[-1].strip():
    kept.pop()

with open(report_md, "w") as out:
    out.write("\n".join(lines) + "\n")
    if kept:
        out.write("\n" + "\n".join(kept) + "\n")
print("\n".join(head))
