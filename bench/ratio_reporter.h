#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Keeps the time of every benchmark while printing the usual table, so a program can print its work
// against a plain baseline afterwards. A benchmark's time is its median when it was repeated, else
// its one run, in nanoseconds whatever unit it reports in.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median) continue;
            const double ns = r.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                              benchmark::GetTimeUnitMultiplier(r.time_unit);
            const std::string name = r.run_name.function_name;
            if (median || !_medians.count(name)) _times[name] = ns;
            if (median) _medians[name] = true;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Nanoseconds of the benchmark function `name` ("BM_EngineStep"), 0 when it did not run.
    double Nanoseconds(const std::string& name) const {
        auto it = _times.find(name);
        return it == _times.end() ? 0.0 : it->second;
    }

    // Prints "<label>: <ours / baseline>" when both ran.
    void PrintRatio(const std::string& label, const std::string& ours, const std::string& baseline,
                    int decimals = 2) const {
        const double a = Nanoseconds(ours), b = Nanoseconds(baseline);
        if (a > 0 && b > 0) std::printf("%s: %.*f\n", label.c_str(), decimals, a / b);
    }

private:
    std::map<std::string, double> _times;
    std::map<std::string, bool> _medians;
};

// Runs the program's benchmarks, then `after` with their times (for its ratio lines).
inline int RunBenchmarks(int argc, char** argv, const std::function<void(const RatioReporter&)>& after) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    after(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
