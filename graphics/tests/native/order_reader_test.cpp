// The order reader: orders split across batches, the carry buffer, the
// parameter readers and the ends of a batch.
#include <string>
#include <vector>

#include "gr_fixture.h"
#include "gr_orders.h"

namespace gr {
namespace {

// What the watched order routines were handed: session, then the order
// bytes, then what the readers yielded.
std::vector<std::vector<int>> seen;

// The expected records show that the complete order, code and length included, lies in the
// session's carry buffer while its routine runs, even when it came in a single batch. The copy is
// therefore the same wherever the batches were cut.
std::vector<int> OrderInHand() {
  const GraphicsSession& s = DrawingSession();
  std::vector<int> v = {grLib.drawingSession};
  for (int i = 0; i < s.carried; ++i) v.push_back(s.carry[i]);
  return v;
}

// A line routine: two coordinate pairs.
void WatchLine() {
  std::vector<int> v = OrderInHand();
  // Takes the length byte; the pairs are then read from the operands it covers. A missing pair
  // still yields two zeros, so a line record ends in four coordinates whatever the length.
  BeginOrderParams();
  int16_t x, y;
  ReadCoordPair(&x, &y);
  v.push_back(x);
  v.push_back(y);
  ReadCoordPair(&x, &y);
  v.push_back(x);
  v.push_back(y);
  SkipOrderParams();
  seen.push_back(v);
}

// A two-byte routine: the value byte.
void WatchValue() {
  std::vector<int> v = OrderInHand();
  // This order has no length byte, so its value is read directly. Mapping it to -1000 or below
  // keeps it apart from the raw bytes before it: 7 is recorded as -1007.
  v.push_back(-1000 - NextParamByte());
  seen.push_back(v);
}

// Puts the two watching routines in place of those for 0xC1 and 0x0A and keeps the displaced ones.
// TearDown restores both and clears the stop flag, which one test sets, before the base fixture is
// taken down.
class OrderReaderTest : public GrFixture {
 protected:
  OrderRoutine savedLine = nullptr, savedColour = nullptr;
  void SetUp() override {
    GrFixture::SetUp();
    seen.clear();
    savedLine = ReplaceOrderRoutine(0xC1, WatchLine);
    savedColour = ReplaceOrderRoutine(0x0A, WatchValue);
  }
  void TearDown() override {
    ReplaceOrderRoutine(0xC1, savedLine);
    ReplaceOrderRoutine(0x0A, savedColour);
    grReader.stopFlag = 0;
    GrFixture::TearDown();
  }
  // The batch as pieces cut at the given offsets, each piece of session 1
  // followed by a piece of session 2's own stream.
  std::vector<std::vector<int>> Play(const std::vector<uint8_t>& stream,
                                     const std::vector<size_t>& cuts,
                                     const std::vector<uint8_t>& other) {
    seen.clear();
    size_t from = 0;
    std::vector<size_t> ends = cuts;
    ends.push_back(stream.size());
    size_t otherFrom = 0;
    for (size_t end : ends) {
      // Cuts must ascend. An empty piece is not sent: the reader is given a last index, and 0
      // there already means one byte.
      if (end > from) Orders(1, std::vector<uint8_t>(stream.begin() + from, stream.begin() + end));
      from = end;
      // One byte of the other stream follows each piece. With a single cut, 0xC1 and 0x08 go
      // alone, and the remaining eight bytes follow as one batch after the loop.
      if (otherFrom < other.size()) Orders(2, {other[otherFrom++]});
    }
    if (otherFrom < other.size())
      Orders(2, std::vector<uint8_t>(other.begin() + otherFrom, other.end()));
    return seen;
  }
};

}  // namespace

TEST_F(OrderReaderTest, OrdersSplitAtEveryByteReadAsInOneBatch) {
  // colour 7, a line (100, -2) to (-300, 0x1234), a no-op
  const std::vector<uint8_t> stream = {0x0A, 0x07, 0xC1, 0x08, 0x00, 0x64, 0xFF, 0xFE,
                                       0xFE, 0xD4, 0x12, 0x34, 0x00};
  // session 2 meanwhile sends a line of its own, byte by byte
  const std::vector<uint8_t> other = {0xC1, 0x08, 0, 1, 0, 2, 0, 3, 0, 4};
  const std::vector<std::vector<int>> whole = Play(stream, {}, {});
  ASSERT_EQ(whole.size(), 2u);
  EXPECT_EQ(whole[0], (std::vector<int>{1, 0x0A, 0x07, -1007}));
  // Operands are signed 16-bit values, high byte first: 0xFFFE is -2 and 0xFED4 is -300. The final
  // no-op leaves no record, hence two records in all.
  EXPECT_EQ(whole[1], (std::vector<int>{1, 0xC1, 8, 0x00, 0x64, 0xFF, 0xFE, 0xFE, 0xD4, 0x12,
                                        0x34, 100, -2, -300, 0x1234}));
  const std::vector<int> otherLine = {2, 0xC1, 8, 0, 1, 0, 2, 0, 3, 0, 4, 1, 2, 3, 4};
  for (size_t cut = 1; cut < stream.size(); ++cut) {
    std::vector<std::vector<int>> got = Play(stream, {cut}, other);
    std::vector<std::vector<int>> mine, theirs;
    // Parted by session number, so bytes of one session leaking into the other's carried order
    // would spoil either comparison.
    for (auto& v : got) (v[0] == 1 ? mine : theirs).push_back(v);
    EXPECT_EQ(mine, whole) << "cut after byte " << cut;
    ASSERT_EQ(theirs.size(), 1u) << "cut after byte " << cut;
    EXPECT_EQ(theirs[0], otherLine);
  }
  // every byte a batch of its own
  std::vector<size_t> all;
  // Twelve cuts make thirteen batches, so an order's code, its length and both halves of each word
  // arrive separately.
  for (size_t cut = 1; cut < stream.size(); ++cut) all.push_back(cut);
  std::vector<std::vector<int>> got = Play(stream, all, {});
  EXPECT_EQ(got, whole);
  EXPECT_EQ(grSessions[1].carried, 0);
}

TEST_F(OrderReaderTest, BatchEdges) {
  struct Case {
    const char* what;
    std::vector<std::vector<uint8_t>> batches;   // all of session 1
    std::vector<std::vector<int>> expect;
    int carriedAfter;
  } cases[] = {
      {"length 0 reaches the routine with no operands",
       {{0xC1, 0x00}}, {{1, 0xC1, 0, 0, 0, 0, 0}}, 0},
      {"short operands read as 0",
       {{0xC1, 0x03, 0x00, 0x05, 0x07}}, {{1, 0xC1, 3, 0, 5, 7, 0, 0, 0, 0}}, 0},
      {"one-byte orders and unlisted codes: nothing", {{0x00, 0x20, 0xFF, 0x00}}, {}, 0},
      {"a batch of one byte carries the order's code", {{0x0A}}, {}, 1},
      {"a length past the batch carries what came",
       {{0xC1, 0xFF, 0x00, 0x01}}, {}, 4},
      {"the carried order completes first in the next batch",
       {{0xC1, 0x04, 0x00}, {0x09, 0x00, 0x07, 0x0A, 0x02}},
       {{1, 0xC1, 4, 0x00, 0x09, 0x00, 0x07, 9, 7, 0, 0}, {1, 0x0A, 0x02, -1002}}, 0},
  };
  for (const Case& c : cases) {
    seen.clear();
    // Some cases end with an unfinished order. Without this reset the next case's first bytes
    // would be taken as its continuation. In the last case three bytes are carried, three more
    // complete the line (9, 7), and the colour order follows from the same batch.
    grSessions[1].carried = 0;
    grSessions[1].due = 0;
    for (const auto& b : c.batches) Orders(1, b);
    EXPECT_EQ(seen, c.expect) << c.what;
    EXPECT_EQ(grSessions[1].carried, c.carriedAfter) << c.what;
  }
}

// Only 0x0A may be read although 0x07 lies behind it in memory. The next batch then supplies the
// value, so the record shows 5 and not 7.
TEST_F(OrderReaderTest, LastIndexZeroReadsOneByte) {
  std::vector<uint8_t> bytes = {0x0A, 0x07};
  GrDft3179G(GRC_ORDERS, 1, 0, 0, bytes.data());
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(grSessions[1].carried, 1);
  Orders(1, {0x05});
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1, 0x0A, 0x05, -1005}}));
}

TEST_F(OrderReaderTest, StopFlagEndsEveryBatchAfterItsFirstOrder) {
  grReader.stopFlag = 1;
  const std::vector<uint8_t> batch = {0x0A, 0x03, 0xC1, 0x04, 0, 1, 0, 2};
  // The second round shows that the flag stays set after a batch: again only the first order runs
  // and the other six bytes are lost.
  for (int round = 0; round < 2; ++round) {
    seen.clear();
    Orders(1, batch);
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1, 0x0A, 0x03, -1003}}));
    EXPECT_EQ(grSessions[1].carried, 0) << "the dropped bytes are not carried";
  }
}

TEST_F(OrderReaderTest, LastIndexBelowZeroIsABatchWithoutData) {
  // A count of 0 sent as count - 1: not one byte of the caller's is read.
  for (int lastIndex : {0xFFFF, 0x8000}) {
    std::vector<uint8_t> one = {0x0A};
    EXPECT_EQ(GrDft3179G(GRC_ORDERS, 1, lastIndex, 0, one.data()), 1);
    EXPECT_EQ(seen, std::vector<std::vector<int>>{});
    EXPECT_EQ(grSessions[1].carried, 0);
  }
  // The largest batch ends at its last byte.
  std::vector<uint8_t> bytes(32768, 0x00);
  bytes[32766] = 0x0A;
  bytes[32767] = 0x01;
  EXPECT_EQ(GrDft3179G(GRC_ORDERS, 1, 0x7FFF, 0, bytes.data()), 1);
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1, 0x0A, 0x01, -1001}}));
  EXPECT_EQ(grSessions[1].carried, 0);
}

TEST_F(OrderReaderTest, ReadersTakeBigEndianOperandsAndZeroWhenShort) {
  struct Case {
    std::vector<uint8_t> order;   // code, length, operands
    std::vector<int> expect;      // word, byte, pair x, pair y, operands left
  } cases[] = {
      {{0x01, 9, 0x01, 0x2C, 0x7F, 0xFF, 0xEC, 0x80, 0x00, 0xAA}, {300, 0x7F, -20, -32768, 1}},
      {{0x01, 3, 0xFF, 0xFE, 0x05}, {-2, 5, 0, 0, 0}},
      {{0x01, 1, 0x12}, {0, 0x12, 0, 0, 0}},
      {{0x01, 0}, {0, 0, 0, 0, 0}},
  };
  // A word or pair that does not fit reads as 0 and consumes nothing: with the single operand 0x12
  // the word is 0 and the byte still gets 0x12. The first case claims 9 operands but holds 8;
  // after 2 + 1 + 4 bytes one is left, so the count was capped at paramEnd.
  for (const Case& c : cases) {
    GraphicsSession& s = DrawingSession();
    std::copy(c.order.begin(), c.order.end(), s.carry);
    s.carried = static_cast<uint16_t>(c.order.size());
    // The reader is set up by hand: param points past the code at the length byte, and paramEnd
    // one past the last byte.
    grReader.param = s.carry + 1;
    grReader.paramEnd = s.carry + s.carried;
    BeginOrderParams();
    int16_t word = ReadParamWord();
    uint8_t byte = ReadParamByte();
    int16_t x, y;
    ReadCoordPair(&x, &y);
    std::vector<int> got = {word, byte, x, y, grReader.left};
    EXPECT_EQ(got, c.expect) << "order length " << int(c.order[1]);
    SkipOrderParams();
    EXPECT_EQ(grReader.left, 0);
  }
}

TEST_F(OrderReaderTest, NestedLengthStopsAtTheEndOfTheOrder) {
  // A control-style order: class, code, then a nested length of 200 in an
  // order of 4 operand bytes.
  GraphicsSession& s = DrawingSession();
  const uint8_t order[] = {0x02, 4, 0x02, 0x26, 200, 0x07};
  std::copy(order, order + sizeof order, s.carry);
  // An overrun would now return 0xEE, where the checks below expect 0.
  for (int i = sizeof order; i < kOrderCarryBytes; ++i) s.carry[i] = 0xEE;   // stale bytes
  s.carried = sizeof order;
  grReader.param = s.carry + 1;
  grReader.paramEnd = s.carry + s.carried;
  BeginOrderParams();
  // These two calls consume class and code, so that the second BeginOrderParams meets the 200.
  // Only 0x07 remains behind it, which limits the count to 1.
  NextParamByte();
  NextParamByte();
  BeginOrderParams();
  EXPECT_EQ(grReader.left, 1);
  EXPECT_EQ(ReadParamByte(), 0x07);
  EXPECT_EQ(ReadParamByte(), 0);
  EXPECT_EQ(NextParamByte(), 0) << "nothing past the order is read";
}

}  // namespace gr
