# The two commands of the README: `make run` and `make test`. Both install what they need first,
# and so does `make package`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test tests build deps bench install package clean demo fuzz sanitize tsan crashtest

# Your own log, $XDG_DATA_HOME/korvalo/training.prf (~/.local/share/korvalo/ by default), created when
# missing; its routes.dat lives beside it, never in the source tree.
run: build
	@log=$$(tools/own-log) && echo "Korvalo: your log is $$log" && $(BUILD)/korvalo "$$log"

# Every suite and the fuzz run, which must leave the source tree as they found it.
test: build
	tools/tree-unchanged $(MAKE) --no-print-directory tests

tests:
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@if tools/have-libfuzzer; then $(MAKE) --no-print-directory fuzz; else echo "make test: clang with libFuzzer is not installed, the fuzz run is skipped"; fi

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# A first look with data: two years of workouts over five routes, written afresh under build/demo.
demo: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target korvalo korvalo_help korvalo-demolog
	$(BUILD)/tools/demolog/korvalo-demolog $(BUILD)/demo
	$(BUILD)/korvalo $(BUILD)/demo/training.log

bench: build
	$(BUILD)/bench/bench_log
	$(BUILD)/bench/bench_summaries
	$(BUILD)/bench/bench_howfast

install: build
	cmake --install $(BUILD)

# The Debian package $(BUILD)/korvalo_<version>_<arch>.deb, for `apt install`, checked by lintian.
package: build
	tools/install-deps lintian
	cd $(BUILD) && cpack
	lintian --fail-on error $(BUILD)/korvalo_*.deb

deps: $(BUILD)/.deps

$(BUILD)/.deps: tools/install-deps
	tools/install-deps
	mkdir -p $(BUILD) && touch $@

$(BUILD)/build.ninja: $(BUILD)/.deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Safety checks. `make fuzz` runs the fuzz targets of the load path, of the CSV import and of the
# activity readers (GPX, TCX, FIT), FUZZ_SECONDS each (FUZZ_JOBS processes at once), from their
# seed corpora in tests/fuzz and fails on a crash; `make sanitize` runs the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer; `make tsan` runs it under ThreadSanitizer and
# fails on any report that tests/tsan.supp does not suppress; `make crashtest` kills a saving
# and an importing process CRASH_KILLS times each.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_JOBS ?= 1
SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
CRASH_KILLS ?= 200

fuzz: $(BUILD)/.deps
	@[ -f $(FUZZ_BUILD)/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALO_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzz_load fuzz_csv fuzz_activity -j $(JOBS)
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/corpus-csv $(FUZZ_BUILD)/corpus-activity $(FUZZ_BUILD)/crashes
	$(FUZZ_BUILD)/tests/fuzz/fuzz_load -max_total_time=$(FUZZ_SECONDS) $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS)) \
		-print_final_stats=1 -artifact_prefix=$(abspath $(FUZZ_BUILD))/crashes/ $(abspath $(FUZZ_BUILD))/corpus $(CURDIR)/tests/fuzz/corpus
	$(FUZZ_BUILD)/tests/fuzz/fuzz_csv -max_total_time=$(FUZZ_SECONDS) $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS)) \
		-print_final_stats=1 -artifact_prefix=$(abspath $(FUZZ_BUILD))/crashes/csv- $(abspath $(FUZZ_BUILD))/corpus-csv $(CURDIR)/tests/fuzz/corpus-csv
	$(FUZZ_BUILD)/tests/fuzz/fuzz_activity -max_total_time=$(FUZZ_SECONDS) $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS)) \
		-print_final_stats=1 -artifact_prefix=$(abspath $(FUZZ_BUILD))/crashes/activity- $(abspath $(FUZZ_BUILD))/corpus-activity $(CURDIR)/tests/fuzz/corpus-activity

sanitize: $(BUILD)/.deps
	@[ -f $(SANITIZE_BUILD)/build.ninja ] || cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVALO_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)

# Every process of the run, the crash test's children too, writes its reports into one folder;
# a suite with a report also exits 66, so ctest names it.
TSAN_REPORTS = $(abspath $(TSAN_BUILD))/tsan-reports
# Left out of `make tsan`: suites that start a child process (the program itself, or gpsbabel to
# write the activity files) from a test process with threads of its own, since ThreadSanitizer's runtime ends such a child before it has run (it
# does not support threads started after a fork of a process with threads); and the reading of the
# forms through the accessibility bus, whose every report is inside Qt's D-Bus module and libdbus
# (their own thread and the window's share the bus connection under their own locks, which the
# uninstrumented libraries hide), with our code only as the caller that opened the window.
TSAN_LEFT_OUT = tst_activityimport|tst_activitypreview|tst_exportcommand|accessibility_bus_names_every_control
tsan: $(BUILD)/.deps
	@[ -f $(TSAN_BUILD)/build.ninja ] || cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVALO_TSAN=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	rm -rf $(TSAN_REPORTS) && mkdir -p $(TSAN_REPORTS)
	cd $(TSAN_BUILD) && QT_QPA_PLATFORM=offscreen \
		TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan.supp:halt_on_error=0:exitcode=66:log_path=$(TSAN_REPORTS)/report" \
		ctest --output-on-failure -j $(JOBS) -E '^($(TSAN_LEFT_OUT))$$'; status=$$?; \
		if [ -n "$$(ls -A $(TSAN_REPORTS))" ]; then cat $(TSAN_REPORTS)/*; \
			echo "make tsan: ThreadSanitizer reported $$(cat $(TSAN_REPORTS)/* | grep -c '^WARNING: ThreadSanitizer') times (reports in $(TSAN_REPORTS))"; exit 1; fi; \
		exit $$status

crashtest: build
	cd $(BUILD) && KORVALO_CRASH_KILLS=$(CRASH_KILLS) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -R tst_crash

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD)
