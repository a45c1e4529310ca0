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
peers1 = medians(load("peers_1.json"))
peers_default = medians(load("peers_default.json"))
scale = medians(load("scale.json"))
frame = medians(load("frame.json"))
models = medians(load("models.json"))
idle = load("idle.json")
context = (load("fill.json") or {}).get("context", {})

lines.append("# Tavrelo benchmark report")
lines.append("")
lines.append(
    "Written by `bench/run` from one run of the release build on this machine (%s CPUs at %s MHz, "
    "one core used). Every figure is the median of the repetitions of its benchmark; ratios are "
    "taken between medians of the same run."
    % (context.get("num_cpus", "?"), context.get("mhz_per_cpu", "?"))
)
lines.append("")

# ---- Fill rate ------------------------------------------------------------------------
lines.append("## Fill rate")
lines.append("")
lines.append("`Fill_Triangle16` against a plain fill of exactly the same pixel spans with 16-byte "
             "stores (the memory-bandwidth limit), and against the peer rasterisers (one thread "
             "for llvmpipe unless said).")
lines.append("")
lines.append("| Set | Triangles | Pixels | Ours (µs) | Plain fill (µs) | Ours / plain | SDL2 software (µs) | Ours faster by | llvmpipe 1 thread (µs) | Ours faster by | llvmpipe default (µs) |")
lines.append("|---|---|---|---|---|---|---|---|---|---|---|")
limits = {"large": 1.5, "medium": 2.5, "small": 3.0}
for i, name in enumerate(SETS):
    ours = fill.get("BM_Fill_Triangle16/%d" % i)
    plain = fill.get("BM_Plain_Fill/%d" % i)
    if not ours or not plain:
        continue
    sdl = peers1.get("BM_SDL_RenderGeometry/%d" % i)
    lp1 = peers1.get("BM_OSMesa_llvmpipe/%d" % i)
    lpd = peers_default.get("BM_OSMesa_llvmpipe/%d" % i)
    ratio = us(ours) / us(plain)
    row = "| %s | %d | %d | %.1f | %.1f | %.2f× |" % (
        name, ours.get("triangles", 0), ours.get("pixels", 0), us(ours), us(plain), ratio)
    row += (" %.1f | %.1f× |" % (us(sdl), us(sdl) / us(ours))) if sdl else " – | – |"
    row += (" %.1f | %.1f× |" % (us(lp1), us(lp1) / us(ours))) if lp1 else " – | – |"
    row += (" %.1f |" % us(lpd)) if lpd else " – |"
    lines.append(row)
    if name in limits:
        check("Fill_Triangle16 on %s triangles within %.1f× of the plain fill" % (name, limits[name]),
              ratio <= limits[name], "%.2f×" % ratio)
    if sdl:
        check("faster than SDL2's software renderer on %s" % name, us(ours) < us(sdl),
              "%.1f× faster" % (us(sdl) / us(ours)))
    if lp1:
        check("faster than single-threaded llvmpipe on %s" % name, us(ours) < us(lp1),
              "%.1f× faster" % (us(lp1) / us(ours)))
lines.append("")

# ---- Frame ------------------------------------------------------------------------------
f = frame.get("BM_Frame_Standard_Demo/iterations:8")
if f:
    lines.append("## The running frame")
    lines.append("")
    lines.append("The real game on the headless backend (its virtual clock makes the 33 ms pacing wait "
                 "free) replaying `bench/demos/standard.demo`, a flight across the whole field and back "
                 "through every kind of entity: %d running frames." % f["frames"])
    lines.append("")
    lines.append("| Figure | µs |")
    lines.append("|---|---|")
    lines.append("| median frame | %.0f |" % f["median_us"])
    lines.append("| 99th percentile | %.0f |" % f["p99_us"])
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
                 "exactly n log n, below it slower growth). A render polygon takes 128 bytes: lists of "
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
                cells.append("%.2f" % g)
                if i == len(SIZES) - 2 and key != "total_us":
                    worst_last = max(worst_last, g)
            else:
                cells.append("–")
        lines.append("| %s | %s |" % (label, " | ".join(cells)))
    lines.append("")
    full = table.get(("solid", 32768))
    if full:
        check("32,768 triangles lit, sorted and drawn solid ≤ 12 ms", full["total_us"] <= 12000,
              "%.1f ms" % (full["total_us"] / 1000))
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
    lines.append("| web / native | %.2f× | %.2f× |" % (w_med / n_med, w_p99 / n_p99))
    lines.append("")
    check("the web build's running frame within 2× of the native one", w_med <= 2.0 * n_med,
          "%.0f µs against %.0f µs = %.2f×" % (w_med, n_med, w_med / n_med))

# ---- Idle -------------------------------------------------------------------------------
if idle:
    share = 100.0 * idle["cpu_ticks"] / (idle["ticks_per_second"] * idle["seconds"])
    lines.append("## Idle")
    lines.append("")
    lines.append("The real SDL game left in its running state for %d s under Xvfb (1280 × 800, software "
                 "GL only, so the picture is scaled into the window's own surface): %.1f %% of one core."
                 % (idle["seconds"], share))
    lines.append("")
    check("the running game idles at ≤ 10 % of one core", share <= 10.0, "%.1f %%" % share)

# ---- Targets ----------------------------------------------------------------------------
head = ["## Targets", "", "| Target | Met | Measured |", "|---|---|---|"]
for what, ok, detail in checks:
    head.append("| %s | %s | %s |" % (what, "yes" if ok else "**no**", detail))
head.append("")
lines[3:3] = head

with open(report_md, "w") as out:
    out.write("\n".join(lines) + "\n")
print("\n".join(head))
