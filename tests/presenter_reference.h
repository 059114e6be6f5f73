// The presenter's frames as a plain search makes them, for tests: every row
// order and erase point is tried by a dry run of the whole frame, each row
// sent by dry runs of each of its erase points. The presenter costs its rows
// by formula instead; it must send the very same bytes, and a test or fuzz
// target that compares the two catches any difference.
#ifndef SEIKKAILU_TESTS_PRESENTER_REFERENCE_H_
#define SEIKKAILU_TESTS_PRESENTER_REFERENCE_H_

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "console/cp437.h"
#include "console/cursor_moves.h"
#include "console/escape_sequences.h"
#include "console/presenter.h"
#include "console/screen.h"

namespace presenter_reference {

using ::Cursor;
using ::ErasedCell;
using ::IsBlank;
using ::Move;
using ::SameGlyph;

enum class Erase { None, LineEnd, ScreenEnd };

// One terminal row being brought to its model row: `old` is what it shows
// (blank when an erase of the screen came first), `target` the model row.
struct RowWork {
  int row;
  const uint8_t* old;
  const uint8_t* target;
  const int* widthBefore;  // UTF-8 bytes of target columns 1..c-1, for c = 0..80
};

// Fills widths (81 entries) for the target row; returns the bytes of its
// non-blank glyphs.
inline int PrepareWidths(int* widths, const uint8_t* target) {
  int filled = 0;
  widths[0] = 0;
  for (int c = 0; c < ScreenColumns; ++c) {
    int width = static_cast<int>(Cp437Glyph(target[c]).size());
    widths[c + 1] = widths[c] + width;
    if (!IsBlank(target[c])) filled += width;
  }
  return filled;
}

// Sends the row left to right: the changed cells, with an erase of the rest
// of the row (or of the screen) at column `eraseAt` when that is not 0. Each
// changed cell is reached by a move, or by writing the unchanged cells before
// it again where that is shorter. Returns the cost, or -1 past `limit`.
inline int SendRow(std::string* out, Cursor& cursor, const RowWork& w, int eraseAt, Erase kind, int limit) {
  int cost = 0;
  const int r = w.row;
  auto glyphCost = [&](int c) { return w.widthBefore[c] - w.widthBefore[c - 1]; };
  // Reaches column q of the row, possibly writing through columns a..q-1.
  auto reach = [&](int q) {
    if (cursor.row == r && cursor.column == q) return;
    int bestCost = Move(nullptr, cursor, r, q), bestFrom = q;
    for (int a = std::max(1, q - 8); a < q; ++a) {
      int through = w.widthBefore[q - 1] - w.widthBefore[a - 1];
      if (through >= bestCost) continue;
      bool here = cursor.row == r && cursor.column == a;
      int total = (here ? 0 : Move(nullptr, cursor, r, a)) + through;
      if (total < bestCost) bestCost = total, bestFrom = a;
    }
    cost += bestCost;
    if (out) {
      if (!(cursor.row == r && cursor.column == bestFrom)) Move(out, cursor, r, bestFrom);
      for (int c = bestFrom; c < q; ++c) *out += Cp437Glyph(w.target[c - 1]);
    }
    // A column-80 cursor reached without a move may still hold a pending wrap.
    cursor = {r, q, cursor.pinned && q == ScreenColumns && bestFrom == q};
  };
  auto write = [&](int c) {
    reach(c);
    cost += glyphCost(c);
    if (out) *out += Cp437Glyph(w.target[c - 1]);
    cursor = c < ScreenColumns ? Cursor{r, c + 1, false} : Cursor{r, ScreenColumns, true};
  };
  int end = eraseAt ? eraseAt : ScreenColumns + 1;
  for (int c = 1; c < end && cost <= limit; ++c)
    if (!SameGlyph(w.old[c - 1], w.target[c - 1])) write(c);
  if (eraseAt) {
    reach(eraseAt);
    const std::string_view erase = kind == Erase::ScreenEnd ? EraseToScreenEnd : EraseToLineEnd;
    cost += static_cast<int>(erase.size());
    if (out) *out += erase;
    for (int c = eraseAt; c <= ScreenColumns && cost <= limit; ++c)
      if (!IsBlank(w.target[c - 1])) write(c);
  }
  return cost <= limit ? cost : -1;
}

// Where an erase may start in the row: after its last non-blank target cell,
// or at the start of any blank stretch of the target; only where a glyph
// shown from there on is to turn blank (any column for an erase of the
// screen).
inline int EraseCandidates(const RowWork& w, bool required, int* columns) {
  // blanking[c]: a cell of columns c+1..80 turns blank from a glyph.
  bool blanking[ScreenColumns + 1];
  blanking[ScreenColumns] = false;
  for (int c = ScreenColumns - 1; c >= 0; --c)
    blanking[c] = blanking[c + 1] || (!IsBlank(w.old[c]) && IsBlank(w.target[c]));
  int count = 0;
  for (int c = 1; c <= ScreenColumns; ++c) {
    if (!IsBlank(w.target[c - 1]) || (c > 1 && IsBlank(w.target[c - 2]))) continue;
    if (required || blanking[c - 1]) columns[count++] = c;
  }
  return count;
}

// Sends one row the cheapest of its ways; with `kind` ScreenEnd an erase of
// the rest of the screen must be among them. Returns -1 past limit, or when
// the row leaves no place for a required erase.
inline int SendRowBest(std::string* out, Cursor& cursor, const RowWork& w, Erase kind, int limit,
                int* chosen = nullptr) {
  int columns[ScreenColumns];
  int count = EraseCandidates(w, kind == Erase::ScreenEnd, columns);
  int bestCost = -1, bestAt = 0;
  Cursor bestCursor;
  for (int i = kind == Erase::ScreenEnd ? 0 : -1; i < count; ++i) {
    int at = i < 0 ? 0 : columns[i];
    Cursor c = cursor;
    int cost = SendRow(nullptr, c, w, at, kind, bestCost < 0 ? limit : std::min(limit, bestCost - 1));
    if (cost >= 0) bestCost = cost, bestAt = at, bestCursor = c;
  }
  if (bestCost < 0) return -1;
  if (chosen) *chosen = bestAt;
  if (out) SendRow(out, cursor, w, bestAt, kind, limit);
  cursor = bestCursor;
  return bestCost;
}

inline const uint8_t BlankRow[ScreenColumns] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                         ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                         ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                         ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                         ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

// A way to send the whole frame: the order of the rows, and where the screen
// is erased (before everything, from within one row on, or not at all).
struct FramePlan {
  int order[ScreenRows];
  int rows = 0;
  bool eraseFirst = false;
  int eraseRow = 0;  // the row whose send erases the rest of the screen
};

struct Frame {
  int targetRow = 0, targetColumn = 0;  // the visible cursor, 0 when hidden
  RowWork work[ScreenRows];             // against the shown rows
  RowWork blank[ScreenRows];            // against blank rows
  int widths[ScreenRows][ScreenColumns + 1];
  bool changed[ScreenRows];
  bool filled[ScreenRows];              // the target row is not all blank
  int filledBytes[ScreenRows];          // glyph bytes of the row's non-blank cells
  // The target rows that widths, filled and filledBytes were made for: a row
  // that comes again keeps them.
  uint8_t madeFor[ScreenRows][ScreenColumns];
  bool made[ScreenRows];
  int filledBelow[ScreenRows + 1];      // glyph bytes of the non-blank cells of rows t..
  bool blankingBelow[ScreenRows + 1];   // a glyph of rows t.. turns blank
  // Rows already planned in this frame: plans that share a row and the
  // cursor it starts from share its cheapest send.
  struct Planned {
    int t;
    bool erased;
    Erase kind;
    Cursor from, to;
    int cost;  // -1: the row leaves no place for a required erase
    int eraseAt;  // the erase point of the cheapest send, 0 for none
  };
  Planned planned[64];
  int plannedCount = 0;
};

inline bool SameCursor(const Cursor& a, const Cursor& b) {
  return a.row == b.row && a.column == b.column && a.pinned == b.pinned;
}

// SendRowBest, its answer kept for the rest of the frame. The cheapest send
// does not depend on the limit, only whether it is within it; with out, a
// row planned before is sent the way found then, without trying the others.
inline int PlanRow(std::string* out, Frame& f, Cursor& cursor, int t, bool erased, Erase kind, int limit) {
  const RowWork& w = erased ? f.blank[t] : f.work[t];
  for (int i = 0; i < f.plannedCount; ++i) {
    const Frame::Planned& p = f.planned[i];
    if (p.t == t && p.erased == erased && p.kind == kind && SameCursor(p.from, cursor)) {
      if (p.cost < 0 || p.cost > limit) return -1;
      if (out) SendRow(out, cursor, w, p.eraseAt, kind, 1 << 30);
      cursor = p.to;
      return p.cost;
    }
  }
  if (out) return SendRowBest(out, cursor, w, kind, limit);
  Cursor from = cursor;
  int eraseAt = 0;
  int cost = SendRowBest(nullptr, cursor, w, kind, 1 << 30, &eraseAt);
  if (f.plannedCount < static_cast<int>(std::size(f.planned)))
    f.planned[f.plannedCount++] = {t, erased, kind, from, cursor, cost, eraseAt};
  if (cost < 0 || cost > limit) {
    cursor = from;
    return -1;
  }
  return cost;
}

inline int SendPlan(std::string* out, Cursor cursor, Frame& f, const FramePlan& plan, int limit,
             Cursor* endCursor) {
  int cost = 0;
  if (plan.eraseFirst) {
    cost += static_cast<int>(EraseScreen.size());
    if (out) *out += EraseScreen;
  }
  bool erased = plan.eraseFirst;
  for (int i = 0; i < plan.rows && cost <= limit; ++i) {
    int t = plan.order[i];
    bool here = plan.eraseRow == t + 1;
    if (!here && (erased ? !f.filled[t] : !f.changed[t])) continue;
    Erase kind = here ? Erase::ScreenEnd : Erase::None;
    int sent = PlanRow(out, f, cursor, t, erased, kind, limit - cost);
    if (sent < 0) return -1;
    cost += sent;
    if (here) erased = true;
  }
  if (f.targetRow && cost <= limit) {
    if (cursor.row != f.targetRow || cursor.column != f.targetColumn) {
      cost += Move(out, cursor, f.targetRow, f.targetColumn);
      cursor = {f.targetRow, f.targetColumn, cursor.pinned && f.targetColumn == ScreenColumns};
    }
  }
  if (endCursor) *endCursor = cursor;
  return cost <= limit ? cost : -1;
}


inline void AppendFrame(std::string& out, ShownFrame& shown, const Screen& model, FrameView view = {}) {
  view.rows = std::clamp(view.rows, 1, ScreenRows);
  view.firstRow = std::clamp(view.firstRow, 1, ScreenRows - view.rows + 1);
  if (!model.cursorVisible && shown.cursorVisible) {
    out += CursorOff;  // before drawing, so it does not wander visibly
    shown.cursorVisible = false;
  }
  if (!shown.known) {
    out += CursorHome;
    out += EraseScreen;
    ::SetFrameCleared(shown);
  }
  static thread_local Frame f;
  f.targetRow = f.targetColumn = 0;
  if (model.cursorVisible) {
    f.targetRow = std::clamp(model.row - view.firstRow + 1, 1, view.rows);
    f.targetColumn = std::min(model.column, ScreenColumns);
  }
  bool anyChange = false;
  f.filledBelow[view.rows] = 0;
  f.blankingBelow[view.rows] = false;
  for (int t = view.rows - 1; t >= 0; --t) {
    const uint8_t* target = model.cells[view.firstRow - 1 + t].data();
    const uint8_t* old = shown.cells[t].data();
    f.changed[t] = false;
    f.blankingBelow[t] = f.blankingBelow[t + 1];
    // A row showing its target byte for byte neither changes nor blanks.
    if (std::memcmp(old, target, ScreenColumns) != 0) {
      for (int c = 0; c < ScreenColumns; ++c) {
        f.changed[t] = f.changed[t] || !SameGlyph(old[c], target[c]);
        f.blankingBelow[t] = f.blankingBelow[t] || (!IsBlank(old[c]) && IsBlank(target[c]));
      }
    }
    if (!f.made[t] || std::memcmp(f.madeFor[t], target, ScreenColumns) != 0) {
      f.filled[t] = std::any_of(target, target + ScreenColumns, [](uint8_t b) { return !IsBlank(b); });
      f.filledBytes[t] = PrepareWidths(f.widths[t], target);
      std::memcpy(f.madeFor[t], target, ScreenColumns);
      f.made[t] = true;
    }
    f.filledBelow[t] = f.filledBelow[t + 1] + f.filledBytes[t];
    f.work[t] = {t + 1, shown.cells[t].data(), target, f.widths[t]};
    f.blank[t] = {t + 1, BlankRow, target, f.widths[t]};
    anyChange = anyChange || f.changed[t];
  }
  Cursor start{shown.row, shown.column, shown.pinned};
  f.plannedCount = 0;

  // The plans tried: rows top down, bottom up, or outward from the cursor's
  // row either way first; the screen erased first, or from within a row on.
  FramePlan plans[4 + 1];
  int planCount = 0;
  auto ordered = [&](int from, int to, int step, FramePlan& p) {
    for (int t = from; t != to; t += step) p.order[p.rows++] = t;
  };
  int here = std::clamp(start.row, 1, view.rows) - 1;
  ordered(0, view.rows, 1, plans[planCount++]);
  if (anyChange) {
    ordered(view.rows - 1, -1, -1, plans[planCount++]);
    // Outward only when rows change on both sides of the cursor's row.
    bool above = false, below = false;
    for (int t = 0; t < view.rows; ++t) (t < here ? above : below) |= f.changed[t];
    if (above && below) {
      ordered(here, view.rows, 1, plans[planCount]);
      ordered(here - 1, -1, -1, plans[planCount++]);
      ordered(here, -1, -1, plans[planCount]);
      ordered(here + 1, view.rows, 1, plans[planCount++]);
    }
    ordered(0, view.rows, 1, plans[planCount]);
    plans[planCount++].eraseFirst = true;
  }
  // Then, when anything changed, top down with the screen erased from within
  // row t on, for each t: made only when not ruled out beforehand.
  int lastPlan = anyChange ? planCount + view.rows : planCount;
  int best = -1;
  FramePlan bestPlan = plans[0], erasing;
  for (int i = 0; i < lastPlan; ++i) {
    int eraseRow = i < planCount ? plans[i].eraseRow : i - planCount + 1;
    bool eraseFirst = i < planCount && plans[i].eraseFirst;
    // Every non-blank cell after an erase of the screen is written again.
    int erasedFrom = eraseFirst ? 0 : eraseRow ? eraseRow : view.rows;
    if (best >= 0 && f.filledBelow[erasedFrom] >= best) continue;
    if (erasedFrom < view.rows && !f.blankingBelow[erasedFrom ? erasedFrom - 1 : 0]) continue;
    const FramePlan* plan = &plans[i < planCount ? i : 0];
    if (i >= planCount) {
      erasing = FramePlan{};
      ordered(0, view.rows, 1, erasing);
      erasing.eraseRow = eraseRow;
      plan = &erasing;
    }
    int cost = SendPlan(nullptr, start, f, *plan, best < 0 ? 1 << 30 : best - 1, nullptr);
    if (cost >= 0) best = cost, bestPlan = *plan;
  }
  Cursor end = start;
  SendPlan(&out, start, f, bestPlan, 1 << 30, &end);
  for (int t = 0; t < view.rows; ++t)
    std::copy_n(model.cells[view.firstRow - 1 + t].begin(), ScreenColumns, shown.cells[t].begin());
  shown.row = end.row;
  shown.column = end.column;
  shown.pinned = end.pinned;
  if (model.cursorVisible) ::AppendCursorShown(out, shown);
}

}  // namespace presenter_reference

#endif  // SEIKKAILU_TESTS_PRESENTER_REFERENCE_H_
