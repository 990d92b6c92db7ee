// One edit of a full input box: the box's insertion at the caret and the auto-copy of
// its whole text that follows, once with a clipboard that only keeps the text and once
// with the system clipboard, beside the core rule on its own, for boxes of 2,000 units
// in one line, in six, in 100 and in 400 lines.
#include "core/input_text.h"
#include "platform/clipboard/clipboard.h"
#include "ui/muZinpod.h"
#include "ui/widgets/input_box.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kFilledUnits = 2000;
constexpr int kShapes[] = {1, 6, 100, 400}; // lines of the full box
constexpr std::u16string_view kInserted = u"★";
constexpr const char* kCoreRule = "core_rule_alone";

struct Target
{
    const char* benchmark;
    double microseconds;
};
constexpr Target kTargets[] = {{"box_edit_clipboard_stubbed", 100},
                               {"box_edit_clipboard_system", 150}};

// Lines of Korean, Latin and symbols that, with their breaks, fill the box to 2,000 of
// its 2,048 units; nothing outside the basic plane, so no cut splits a pair.
std::u16string filledText(std::size_t lines)
{
    constexpr std::u16string_view pattern = u"진포드 Zinpod ★☆♥♪ ①②③ ← → ─ ■□ 안녕하세요 ";
    const std::size_t lineUnits =
        (kFilledUnits - (lines - 1) * input_text::kLineBreak.size()) / lines;
    std::u16string text;
    for (std::size_t line = 0; line < lines; ++line) {
        if (line > 0)
            text.append(input_text::kLineBreak);
        for (std::size_t i = 0; i < lineUnits; ++i)
            text.push_back(pattern[(line * 7 + i) % pattern.size()]);
    }
    text.append(kFilledUnits - text.size(), u'x');
    return text;
}

class StoringClipboard : public ClipboardBackend
{
public:
    bool setText(const QString& text, QString&) override
    {
        held = text;
        return true;
    }
    std::optional<QString> text(QString&) override { return held; }

private:
    QString held;
};

void waitUntilExposed(QWidget& window)
{
    const QDeadlineTimer deadline(5000);
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The caret stands at the end of the text, where button after button puts its character.
void boxEdit(benchmark::State& state)
{
    TfrmZinpod window;
    window.show();
    waitUntilExposed(window);
    auto* box = window.findChild<InputBox*>(QStringLiteral("Memo1"));
    window.InsertAtCaret(filledText(std::size_t(state.range(0))));
    if (box->modelText().size() != kFilledUnits) {
        state.SkipWithError("the box did not take the 2,000 units");
        return;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window.InsertAtCaret(kInserted);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());

        // Back to 2,000 units without a change notice, and the repaint the edit asked
        // for done outside the measured time.
        {
            const QSignalBlocker noAutoCopy(box);
            box->replaceModelRange({kFilledUnits, kInserted.size(), {}});
        }
        box->setModelCaret(kFilledUnits);
        QCoreApplication::processEvents();
    }
}

void boxEditStubbedClipboard(benchmark::State& state)
{
    setClipboardBackend(std::make_unique<StoringClipboard>());
    boxEdit(state);
    setClipboardBackend(nullptr);
}

void boxEditSystemClipboard(benchmark::State& state)
{
    setClipboardBackend(nullptr);
    boxEdit(state);
}

void coreRuleAlone(benchmark::State& state)
{
    const std::u16string text = filledText(std::size_t(state.range(0)));
    for (auto _ : state) {
        input_text::Edit edit =
            input_text::insertAtCaret(text, {kFilledUnits, kFilledUnits}, kInserted);
        benchmark::DoNotOptimize(edit);
    }
}

double smallest(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double largest(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

struct Figure
{
    double median = 0;
    double min = 0;
    double max = 0;
};

// Prints Google Benchmark's own lines, keeping each benchmark's median, min and max
// over the repetitions for the closing table.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}

    std::map<std::pair<std::string, int>, Figure> figures; // by benchmark and lines

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Aggregate || run.error_occurred)
                continue;
            Figure& figure = figures[{run.run_name.function_name, std::stoi(run.run_name.args)}];
            const double microseconds = run.GetAdjustedRealTime();
            if (run.aggregate_name == "median")
                figure.median = microseconds;
            else if (run.aggregate_name == "min")
                figure.min = microseconds;
            else if (run.aggregate_name == "max")
                figure.max = microseconds;
        }
    }
};

std::string withSpread(const Figure& figure)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f us (%.2f-%.2f)", figure.median, figure.min, figure.max);
    return text;
}

// Each box edit against the core rule alone, which is all the edit must do, shape by shape.
void printSummary(const std::map<std::pair<std::string, int>, Figure>& figures)
{
    std::printf("\n%-28s %-6s %-26s %-26s %-7s %-9s %s\n", "figure", "lines",
                "zinpod median (min-max)", "core rule median (min-max)", "ratio", "target",
                "result");
    for (const Target& target : kTargets) {
        for (const int lines : kShapes) {
            const auto figure = figures.find({target.benchmark, lines});
            const auto core = figures.find({kCoreRule, lines});
            if (figure == figures.end() || core == figures.end())
                continue;
            char ratio[16] = "-";
            if (core->second.median > 0)
                std::snprintf(ratio, sizeof ratio, "%.0fx",
                              figure->second.median / core->second.median);
            char bound[16];
            std::snprintf(bound, sizeof bound, "< %.0f us", target.microseconds);
            std::printf("%-28s %-6d %-26s %-26s %-7s %-9s %s\n", target.benchmark, lines,
                        withSpread(figure->second).c_str(), withSpread(core->second).c_str(), ratio,
                        bound, figure->second.median < target.microseconds ? "met" : "missed");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);

    // Nine repetitions unless the command line asks for another number: a later flag wins.
    std::vector<char*> arguments = {argv[0]};
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    arguments.push_back(repetitions.data());
    arguments.push_back(aggregatesOnly.data());
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int benchmarkArgc = int(arguments.size());
    benchmark::Initialize(&benchmarkArgc, arguments.data());

    const auto minAndMax = [](benchmark::internal::Benchmark* b) {
        for (const int lines : kShapes)
            b->Arg(lines);
        b->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", smallest)
            ->ComputeStatistics("max", largest);
    };
    minAndMax(benchmark::RegisterBenchmark("box_edit_clipboard_stubbed", boxEditStubbedClipboard)
                  ->UseManualTime());
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        std::fprintf(stderr, "edit_benchmark: no display, so no system clipboard: "
                             "box_edit_clipboard_system skipped\n");
    else
        minAndMax(benchmark::RegisterBenchmark("box_edit_clipboard_system", boxEditSystemClipboard)
                      ->UseManualTime());
    minAndMax(benchmark::RegisterBenchmark(kCoreRule, coreRuleAlone)->UseRealTime());

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter.figures);
    return 0;
}
