// One edit of a full input box: the box's insertion at the caret and the auto-copy of
// its whole text that follows, once with a clipboard that only keeps the text and once
// with the system clipboard, for boxes of 2,000 units in one line, in six, in 100 and in
// 400 lines. Beside it the floor, a bare QPlainTextEdit set up as the box is: one
// insertion of the same character at its caret, then the text it then holds, made
// beforehand, written to the same clipboard. And the core rule on its own.
#include "core/input_text.h"
#include "platform/clipboard/clipboard.h"
#include "platform/qt_text.h"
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
constexpr double kMostAboveFloor = 1.1;

// Each clipboard's two benchmarks: Zinpod's edit and the floor's.
struct Target
{
    const char* box;
    const char* floor;
    double microseconds;
};
constexpr Target kTargets[] = {{"box_edit_clipboard_stubbed", "floor_edit_clipboard_stubbed", 100},
                               {"box_edit_clipboard_system", "floor_edit_clipboard_system", 150}};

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

// Times each call of `edit`, then runs `restore` and the repaint the edit asked for
// outside the measured time.
template <typename Edit, typename Restore>
void timeEdits(benchmark::State& state, Edit edit, Restore restore)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        edit();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        restore();
        QCoreApplication::processEvents();
    }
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
    timeEdits(
        state, [&] { window.InsertAtCaret(kInserted); },
        [&] {
            // Back to 2,000 units without a change notice.
            {
                const QSignalBlocker noAutoCopy(box);
                box->replaceModelRange({kFilledUnits, kInserted.size(), {}});
            }
            box->setModelCaret(kFilledUnits);
        });
}

// A QPlainTextEdit with nothing of its own: the font, wrapping, margin and size the
// box has in Zinpod's window, and its undo as it comes.
void bareEdit(benchmark::State& state)
{
    TfrmZinpod window;
    const auto* box = window.findChild<InputBox*>(QStringLiteral("Memo1"));
    QPlainTextEdit edit;
    edit.setFont(box->font());
    edit.setFrameStyle(box->frameStyle());
    edit.setLineWrapMode(box->lineWrapMode());
    edit.setWordWrapMode(box->wordWrapMode());
    edit.setHorizontalScrollBarPolicy(box->horizontalScrollBarPolicy());
    edit.setVerticalScrollBarPolicy(box->verticalScrollBarPolicy());
    edit.document()->setDocumentMargin(box->document()->documentMargin());
    edit.resize(box->size());
    edit.show();
    waitUntilExposed(edit);
    const std::u16string text = filledText(std::size_t(state.range(0)));
    edit.insertPlainText(toQString(text));
    // Each undo takes back the one insertion alone, never merged with the filling.
    edit.document()->clearUndoRedoStacks();
    const QString copied = toQString(text + std::u16string(kInserted));
    timeEdits(
        state,
        [&] {
            edit.insertPlainText(toQString(kInserted));
            writeClipboardText(copied);
        },
        [&] { edit.undo(); });
    if (edit.document()->characterCount() - 1 + edit.blockCount() - 1 != int(kFilledUnits))
        state.SkipWithError("the bare box did not go back to the 2,000 units");
}

template <void (*edit)(benchmark::State&)> void withStubbedClipboard(benchmark::State& state)
{
    setClipboardBackend(std::make_unique<StoringClipboard>());
    edit(state);
    setClipboardBackend(nullptr);
}

template <void (*edit)(benchmark::State&)> void withSystemClipboard(benchmark::State& state)
{
    setClipboardBackend(nullptr);
    edit(state);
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

const Figure* found(const std::map<std::pair<std::string, int>, Figure>& figures,
                    const char* benchmark, int lines)
{
    const auto figure = figures.find({benchmark, lines});
    return figure == figures.end() ? nullptr : &figure->second;
}

// Each box edit against the floor, the bare box's edit in the same run, shape by
// shape, with the core rule alone, which the box's edit adds to the floor's.
void printSummary(const std::map<std::pair<std::string, int>, Figure>& figures)
{
    std::printf("\n%-28s %-6s %-26s %-26s %-11s %-22s %-7s %s\n", "figure", "lines",
                "zinpod median (min-max)", "floor median (min-max)", "zinpod/floor", "target",
                "result", "core rule median");
    for (const Target& target : kTargets) {
        for (const int lines : kShapes) {
            const Figure* box = found(figures, target.box, lines);
            const Figure* floor = found(figures, target.floor, lines);
            const Figure* core = found(figures, kCoreRule, lines);
            if (!box || !floor)
                continue;
            const double ratio = floor->median > 0 ? box->median / floor->median : 0;
            char ratioText[16];
            std::snprintf(ratioText, sizeof ratioText, "%.2fx", ratio);
            char bound[32];
            std::snprintf(bound, sizeof bound, "<= %.1fx, < %.0f us", kMostAboveFloor,
                          target.microseconds);
            const bool met =
                ratio > 0 && ratio <= kMostAboveFloor && box->median < target.microseconds;
            char coreText[16] = "-";
            if (core)
                std::snprintf(coreText, sizeof coreText, "%.2f us", core->median);
            std::printf("%-28s %-6d %-26s %-26s %-11s %-22s %-7s %s\n", target.box, lines,
                        withSpread(*box).c_str(), withSpread(*floor).c_str(), ratioText, bound,
                        met ? "met" : "missed", coreText);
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

    // Nine repetitions unless the command line asks for another number: a later flag
    // wins. The repetitions of all benchmarks run interleaved, so that the box and its
    // floor meet the machine's load alike.
    std::vector<char*> arguments = {argv[0]};
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregatesOnly = "--benchmark_report_aggregates_only=true";
    std::string interleaved = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(repetitions.data());
    arguments.push_back(aggregatesOnly.data());
    arguments.push_back(interleaved.data());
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
    const Target& stubbed = kTargets[0];
    const Target& system = kTargets[1];
    minAndMax(
        benchmark::RegisterBenchmark(stubbed.box, withStubbedClipboard<boxEdit>)->UseManualTime());
    minAndMax(benchmark::RegisterBenchmark(stubbed.floor, withStubbedClipboard<bareEdit>)
                  ->UseManualTime());
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr,
                     "edit_benchmark: no display, so no system clipboard: "
                     "%s and %s skipped\n",
                     system.box, system.floor);
    } else {
        minAndMax(benchmark::RegisterBenchmark(system.box, withSystemClipboard<boxEdit>)
                      ->UseManualTime());
        minAndMax(benchmark::RegisterBenchmark(system.floor, withSystemClipboard<bareEdit>)
                      ->UseManualTime());
    }
    minAndMax(benchmark::RegisterBenchmark(kCoreRule, coreRuleAlone)->UseRealTime());

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter.figures);
    return 0;
}
