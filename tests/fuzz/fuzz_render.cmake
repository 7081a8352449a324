pitchlore_fuzz_target(fuzz_render SOURCES_FROM richtext store render RUNS 300)
