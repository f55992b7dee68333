/*
 * Runs the exchange-rate window. When the window is created, a RatesView child is attached to it
 * and loaded with the stored rates. One edit box and label pair is built per currency by copying
 * template controls, and a fetch starts when the rates need one. Typing into a row records the
 * currency and text, turns the amount into euro through that row's per_euro, and writes every
 * other row. Fetch results come back through ReceiveRates, which saves good rates first and then
 * redraws the window only if it can still be found open. Fetches are started and checked on one
 * anchor object, which is the main window when there is one and the rates window otherwise.
 */
#include "ui/exchange_rate_window.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "text/number_text.h"
#include "ui/conversion_handlers.h"
#include "ui/conversion_state.h"
#include "toolkit/utf8_text.h"
#include "net/currencies.h"
#include "net/exchange_rate_store.h"
#include "ui/exchange_rate_window_design.h"
#include "ui/rates_fetcher.h"
#include "ui/secondary_windows.h"
#include "ui/skin.h"

namespace velmora {
namespace {

// Rows shown, disabled, while there are no rates at all.
constexpr const char* kPlaceholderCodes[] = {"CNY", "USD", "EUR", "HKD", "JPY", "GBP"};

// Parses through UTF-8 with TextToNumber; used both for typed amounts and for the numeric tags of
// the row edits.
double ToNumber(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return TextToNumber(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// What one opening of the window knows: the rows on show and the amount the user typed last.
// A child of the window, so it goes with it.
class RatesView final : public QObject {
 public:
  explicit RatesView(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("rates view"));
  }
  // Empty when neither the settings nor a fetch gave rates; decides whether rows are real and
  // enabled or placeholders.
  std::optional<StoredRates> stored;
  // Rebuilt by ShowRows; index i here is the row whose edit carries tag kFirstRateRowTag + i.
  std::vector<CurrencyRow> rows;
  std::string typed_code;  // the row typed into last; empty before any typing
  // Kept as typed, so redrawing at new rates shows the same text rather than a reformatted number.
  QString typed_text;
};

// Null when the window is closed or never got a view, which callers treat as nothing to update.
RatesView* ViewOf(Window* window) {
  if (window == nullptr) return nullptr;
  // RatesView has no meta-object of its own, so findChild would take any child for it.
  for (QObject* child : WindowControl(window).object()->children()) {
    if (auto* view = dynamic_cast<RatesView*>(child)) return view;
  }
  return nullptr;
}

// Row index and tag are tied: index 2 is tag kFirstRateRowTag + 2, which OnRateEdited reverses.
Control RowEdit(Window* window, std::size_t index) {
  return FindControlByTag(window, kFirstRateRowTag + static_cast<int>(index));
}

Control RowLabel(Window* window, std::size_t index) {
  return FindControlByTag(window, kFirstRateLabelTag + static_cast<int>(index));
}

// Row `index` of the scroll box, made from the template the first time it is needed.
std::pair<Control, Control> EnsureRow(Window* window, std::size_t index) {
  Control edit = RowEdit(window, index);
  Control label = RowLabel(window, index);
  // Rows made at an earlier showing are reused, so redrawing never duplicates controls.
  if (edit && label) return {edit, label};
  edit = CopyControl(FindControl(window, kRateTemplateEdit));
  label = CopyControl(FindControl(window, kRateTemplateLabel));
  SetTag(edit, QString::number(kFirstRateRowTag + static_cast<int>(index)));
  SetTag(label, QString::number(kFirstRateLabelTag + static_cast<int>(index)));
  // For example, index 3 sits at kFirstRateRowTop + 3 * kRateRowPitch, stacking rows at a fixed
  // pitch.
  const int top = kFirstRateRowTop + kRateRowPitch * static_cast<int>(index);
  Move(edit, kRateEditLeft, top);
  Move(label, kRateLabelLeft, top);
  return {edit, label};
}

// Writes every row but `except` from an amount in euro.
void WriteRows(const ConversionState& state, Window* window, const RatesView& view,
               std::size_t except, double euro) {
  for (std::size_t i = 0; i < view.rows.size(); ++i) {
    if (i == except) continue;
    const Control edit = RowEdit(window, i);
    // The focused edit is where the user is typing, so it is left alone; missing edits are
    // skipped.
    if (!edit || HasFocus(edit)) continue;
    // Example: 12.5 euro with per_euro 7.8 writes 97.5.
    WriteConvertedValue(state, edit, euro * view.rows[i].per_euro);
  }
}

QString DateLine(const std::optional<StoredRates>& stored) {
  if (!stored) return QStringLiteral("尚无汇率");
  return QStringLiteral("汇率日期：%1，欧洲央行参考汇率").arg(FromUtf8(stored->rates.date));
}

QString NoRatesText(bool can_fetch) {
  if (!can_fetch) {
    return QStringLiteral(
        "尚无汇率，且本程序未设置汇率地址。\n请设置环境变量 VELMORA_RATES_URL 后重新打开。");
  }
  return QStringLiteral("尚无汇率：请连接网络后\n按“更新汇率”取得欧洲央行的参考汇率。");
}

// Shows the rows for the view's rates: one per currency, the euro included, in their order;
// without rates, the most used currencies, disabled. Surplus rows of earlier rates are hidden.
void ShowRows(const ConversionState& state, Window* window, RatesView& view) {
  const bool have_rates = view.stored.has_value();
  if (have_rates) {
    view.rows = CurrencyRows(view.stored->rates);
  } else {
    view.rows.clear();
    for (const char* code : kPlaceholderCodes) {
      // per_euro 1.0 is never used for conversion, because these rows are disabled and typed_index
      // stays unset.
      view.rows.push_back({code, CurrencyName(code) + "(" + code + ")", 1.0});
    }
  }
  // rows.size() means no row holds the typed amount.
  std::size_t typed_index = view.rows.size();
  for (std::size_t i = 0; i < view.rows.size(); ++i) {
    const auto [edit, label] = EnsureRow(window, i);
    SetText(label, FromUtf8(view.rows[i].label));
    SetDisabled(edit, !have_rates);
    SetVisible(edit, true);
    SetVisible(label, true);
    // Matching only with real rates, so a placeholder row never becomes the typed one.
    if (have_rates && view.rows[i].code == view.typed_code) typed_index = i;
  }
  // Walks past the current rows until an index has neither control. With 30 rows before and 28
  // now, rows 28 and 29 are emptied and hidden, and the loop stops at 30.
  for (std::size_t i = view.rows.size();; ++i) {
    const Control edit = RowEdit(window, i);
    const Control label = RowLabel(window, i);
    if (!edit && !label) break;
    SetText(edit, {});
    SetVisible(edit, false);
    SetVisible(label, false);
  }
  // The amount the user typed stays in its currency and is converted at the new rates.
  if (typed_index < view.rows.size()) {
    const Control typed = RowEdit(window, typed_index);
    SetText(typed, view.typed_text);
    WriteRows(state, window, view, typed_index,
              ToNumber(view.typed_text) / view.rows[typed_index].per_euro);
  } else {
    // The typed currency is gone or there are no rates, so the typing is forgotten and every edit
    // is emptied.
    view.typed_code.clear();
    for (std::size_t i = 0; i < view.rows.size(); ++i) SetText(RowEdit(window, i), {});
  }
}

void SetStatus(Window* window, const QString& text) {
  SetText(FindControl(window, kRatesStatusLabel), text);
}

void ShowFetching(Window* window, bool fetching) {
  // The button also stays disabled when no rates address is set, since a fetch could not start.
  SetDisabled(FindControl(window, kUpdateRatesButton), fetching || RatesAddress().empty());
  if (fetching) SetStatus(window, QStringLiteral("正在更新汇率……"));
}

// The state line for rates that are there or not, when no fetch has anything to say.
void ShowIdleStatus(Window* window, const RatesView& view) {
  // Empty when rates exist; otherwise the text depends on whether a fetch address is set.
  SetStatus(window, view.stored ? QString() : NoRatesText(!RatesAddress().empty()));
}

QObject* FetchAnchor(QObject* main_window, Window* rates_window) {
  return main_window != nullptr ? main_window : WindowControl(rates_window).object();
}

// Declared ahead because StartFetch's callback calls it.
void ReceiveRates(ConversionState& state, const RatesFetch& outcome);

void StartFetch(ConversionState& state, QObject* anchor, Window* window) {
  const std::string address = RatesAddress();
  if (address.empty()) return;
  // The window shows the fetching state only when StartRatesFetch reports that a fetch started.
  // The callback holds `state` by reference, so state must outlive the fetch.
  if (StartRatesFetch(anchor, address,
                      [&state](RatesFetch outcome) { ReceiveRates(state, outcome); })) {
    ShowFetching(window, true);
  }
}

// The outcome of a fetch, on the user-interface thread: good rates are stored and shown; a bad
// answer changes nothing but the state line of the window, when it is open.
void ReceiveRates(ConversionState& state, const RatesFetch& outcome) {
  QString status;
  std::optional<StoredRates> fetched;
  if (outcome.rates) {
    fetched = StoredRates{*outcome.rates, SecondsNow()};
    // Saved before looking for the window, so rates fetched after the window closed are still
    // kept.
    const SettingsWriteResult written = StoreRates(fetched->rates, fetched->fetched_at);
    // A failed save still shows the new rates; only the status line carries the settings message.
    if (!written) {
      status =
          QStringLiteral("汇率已更新，但未能保存到设置文件：\n%1").arg(FromUtf8(written.message));
    }
  }
  // Looked up by name rather than kept from the start of the fetch, because the window may have
  // closed or reopened since.
  Window* window = FindWindow(kExchangeRateWindow);
  RatesView* view = ViewOf(window);
  if (view == nullptr) return;
  ShowFetching(window, false);
  if (fetched) {
    view->stored = std::move(fetched);
    SetText(FindControl(window, kRatesDateLabel), DateLine(view->stored));
    ShowRows(state, window, *view);
    SetStatus(window, status);
  } else {
    // On failure the rates in view stay as they were, and the message says whether old rates are
    // still in use.
    SetStatus(window, RatesProblemText(outcome, view->stored.has_value()));
  }
}

void OnCreated(ConversionState& state, QObject* main_window, Window* window) {
  ApplyInterfaceStyle(state.settings, window);
  ApplyWindowShape(window);
  BindKey(WindowControl(window), "Escape", [window] { DestroyWindow(window); });
  // Parented to the window's object, so the view is destroyed with the window.
  auto* view = new RatesView(WindowControl(window).object());
  view->stored = LoadStoredRates();
  SetText(FindControl(window, kRatesDateLabel), DateLine(view->stored));
  ShowRows(state, window, *view);
  ShowIdleStatus(window, *view);
  QObject* anchor = FetchAnchor(main_window, window);
  // A fetch started from an earlier opening on the same anchor may still be running.
  ShowFetching(window, RatesFetchRunning(anchor));
  if (!RatesFetchRunning(anchor) && RatesNeedFetching(view->stored, SecondsNow())) {
    StartFetch(state, anchor, window);
  }
  // Placeholder rows are disabled, so focus goes to the first row only when rates exist.
  if (view->stored) FocusForTyping(RowEdit(window, 0));
}

void OnRateEdited(const ConversionState& state, Window* window) {
  const Control source = EventSource();
  RatesView* view = ViewOf(window);
  // Rows written by WriteRows are never the focused one, so any edit event they raise stops here.
  if (view == nullptr || !HasFocus(source)) return;
  SetHint(source, {});
  // Example: tag kFirstRateRowTag + 4 gives row 4. A tag from outside the current rows is rejected
  // on the next line.
  const int index = static_cast<int>(ToNumber(Tag(source))) - kFirstRateRowTag;
  if (index < 0 || index >= static_cast<int>(view->rows.size())) return;
  const auto row = static_cast<std::size_t>(index);
  view->typed_code = view->rows[row].code;
  view->typed_text = Text(source);
  WriteRows(state, window, *view, row, ToNumber(view->typed_text) / view->rows[row].per_euro);
}

}  // namespace

QString RatesProblemText(const RatesFetch& outcome, bool had_rates) {
  QString reason;
  switch (outcome.problem) {
    case RatesProblem::kNone:
      // No problem means no message, so the status line is cleared.
      return {};
    case RatesProblem::kNotRatesFile:
      reason = QStringLiteral("收到的不是欧洲央行的汇率文件");
      break;
    case RatesProblem::kBadRate:
      reason = QStringLiteral("汇率数据中有无效的汇率");
      break;
    case RatesProblem::kBadCode:
      reason = QStringLiteral("汇率数据中有无效的货币代码");
      break;
    case RatesProblem::kTooLarge:
      reason = QStringLiteral("汇率数据超过 1 MiB");
      break;
    case RatesProblem::kHttpStatus:
      reason = QStringLiteral("服务器返回错误（HTTP %1）").arg(outcome.http_status);
      break;
    case RatesProblem::kTimedOut:
      reason = QStringLiteral("连接超时");
      break;
    case RatesProblem::kNoAnswer:
      reason = QStringLiteral("无法连接汇率服务器");
      break;
    case RatesProblem::kFetchingOff:
      reason = QStringLiteral("未设置汇率地址");
      break;
  }
  // Two lines: the reason, then whether earlier rates are still in use or none exist yet.
  return QStringLiteral("汇率更新失败：%1。\n%2")
      .arg(reason, had_rates ? QStringLiteral("仍使用之前的汇率。")
                             : QStringLiteral("尚无汇率，请稍后再按“更新汇率”。"));
}

HandlerTable ExchangeRateWindowHandlers(ConversionState& state, Window* main_window) {
  HandlerTable table;
  // A QPointer becomes null if the main window is destroyed, and FetchAnchor then falls back to
  // the rates window itself.
  const QPointer<QObject> owner =
      main_window != nullptr ? WindowControl(main_window).object() : nullptr;
  table[kOnRatesCreated] = [&state, owner](const EventArgs& e) {
    OnCreated(state, owner.data(), e.window);
  };
  table[kOnRateEdited] = [&state](const EventArgs& e) { OnRateEdited(state, e.window); };
  table[kOnRateGotFocus] = [](const EventArgs& e) { OnRowGotFocus(e.source); };
  table[kOnRateLostFocus] = [](const EventArgs& e) { OnRowLostFocus(e.source); };
  table[kUpdateRates] = [&state, owner](const EventArgs& e) {
    StartFetch(state, FetchAnchor(owner.data(), e.window), e.window);
  };
  table[kDestroyRatesWindow] = [](const EventArgs& e) { DestroyWindow(e.window); };
  return table;
}

}  // namespace velmora
