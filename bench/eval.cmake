acehigh_add_bench(eval_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/eval_bench.cpp LIBS eval)
