m3_benchmark(bench_engine ${CMAKE_CURRENT_SOURCE_DIR}/engine_bench.cpp engine)
