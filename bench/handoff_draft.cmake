# The hand-off draft, the wake clip and the holds live in the application library.
target_link_libraries(${QIRO_BENCH_TARGET} PRIVATE QiroApp QiroAppTestDoubles)
