# The decision of each bot level on a table of situations.
acehigh_add_bench(bots_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bots_bench.cpp LIBS bots)
