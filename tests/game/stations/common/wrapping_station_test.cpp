// The wrapping block on both stations that use it (the dumpling press and the rolls' mat), loud
// and muted: three rounds of wrapper, filling, closing and dish, with their hints, sounds and
// guards; a wrapper laid on a board already in use; a piece that misses its dish; a board that
// answers no tap before its filling; a stack that runs out; pausing mid-hold and once the held
// wrapper is gone.
#include "game/stations/common/wrapping_station.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/frame/constants.h"
#include "game/frame/help.h"
#include "game/frame/item.h"
#include "tests/support/station_fixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::Item;
using game::WrappingStation;

// A station's parts by their scene names, how long its board stays closed and what it plays then.
struct Row {
    const char* name;
    const char* scene;
    const char* wrapper;    // each wrapper of the stack
    const char* stack;      // its path
    const char* board;
    const char* wrapperOn;  // on the board
    const char* fillingOn;
    const char* piece;      // the finished piece on the board, by path
    const char* dish;
    double closed;          // from the tap to the piece offered
    std::map<std::string, int> closing;  // played from the tap until then
    const char* next;
};

const Row kRows[] = {
    {"Dumplings", "Dumpling Making Scene", "Bread", "Canvas/Breads", "Press", "Bread In Press", "Mince In Press",
     "Canvas/Press/Dumpling", "Steamer", 1, {{"press_close", 1}, {"press_open", 1}, {"voice over", 1}},
     "Dumpling Boiling Scene"},
    {"SpringRolls", "Spring Rolls Making Scene", "Paper", "Canvas/Papers", "Plate", "Paper In Plate",
     "Mince In Plate", "Canvas/Plate/Roll", "Rolls Plate", 1, {{"voice over", 1}}, "Spring Rolls Frying Scene"},
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

struct WrappingTest : support::StationTest {
    Row row;
    void Open(const Row& r, bool muted = false) {
        row = r;
        StationTest::Open(r.scene, muted, 0.6);
    }
    WrappingStation& Station() { return *h.Find("SceneManager")->GetComponent<WrappingStation>(); }
    engine::Transform* Stack() { return Find(row.stack)->transform(); }
    engine::Transform* Board() { return Find(row.board)->transform(); }
    engine::Transform* Dish() { return Find(row.dish)->transform(); }
    GameObject* WrapperOn() { return Find(Str(row.board, "/", row.wrapperOn)); }
    GameObject* FillingOn() { return Find(Str(row.board, "/", row.fillingOn)); }
    GameObject* Piece() { return Find(row.piece); }
    static std::string Str(const char* a, const char* b, const char* c) { return std::string("Canvas/") + a + b + c; }
    int Wrappers() { return Stack()->childCount(); }
    Item& Spoon() { return *Station().spoon; }
    Item& PieceItem() { return *Piece()->GetComponent<Item>(); }
    engine::Button& BoardButton() { return *Board()->gameObject()->GetComponent<engine::Button>(); }
    bool BlockerOn() { return Station().blocker->activeSelf(); }
    // The dish's first three children are its places; others (a steamer's front) are drawn over.
    int OnDish() {
        int n = 0;
        for (int i = 0; i < WrappingStation::kPieces; ++i) n += Dish()->GetChild(i)->gameObject()->activeSelf();
        return n;
    }
    double Put(const std::string& item, const std::string& target, const std::function<bool()>& taken) {
        const double at = CarryOnto(item, target, taken, true);
        EXPECT_GE(at, 0) << item << " was not taken by " << target;
        return at;
    }
    void PutWrapper() { Put(row.wrapper, row.board, [&] { return WrapperOn()->activeSelf(); }); }
    void PutSpoon() { Put("Spoon", row.board, [&] { return FillingOn()->activeSelf(); }); }
    void Close() {
        ASSERT_TRUE(Tap(row.board));
        h.Advance(row.closed + 2 * kStep);
    }
    void PutPiece() {
        const int before = Station().made();
        Put(row.piece, row.dish, [&, before] { return Station().made() > before; });
    }
    void MakeOne() {
        PutWrapper();
        PutSpoon();
        Close();
        PutPiece();
    }
};

struct WrappingRun : WrappingTest, testing::WithParamInterface<std::tuple<Row, bool>> {};

TEST_P(WrappingRun, ThreePiecesOntoTheDish) {
    const auto& [r, muted] = GetParam();
    Open(r, muted);
    WrappingStation& s = Station();
    auto heard = [&](std::map<std::string, int> expected) {
        if (muted) expected.clear();
        EXPECT_EQ(Played(), expected);
    };
    auto hintRuns = [&](const Vec3& from, engine::Transform* to) {
        EXPECT_TRUE(Hint().isShowingHelp);
        ExpectNear(HintPoint("helpStartPos"), from + WrappingStation::kHintFromOffset);
        const Vec3 end = to->position();
        ExpectNear(HintPoint("helpEndPos"), {end.x - 0.5f, end.y, end.z});
    };
    EXPECT_FALSE(Spoon().canDrag);
    EXPECT_FALSE(BoardButton().enabled());
    EXPECT_FALSE(BlockerOn());

    for (int round = 1; round <= WrappingStation::kPieces; ++round) {
        SCOPED_TRACE(testing::Message() << "piece " << round);
        // The hint from the top of the stack to the board.
        hintRuns(Stack()->GetChild(Stack()->childCount() - 1)->position(), Board());
        EXPECT_TRUE(s.helpOnRelease());

        // The wrapper goes on and is gone; the spoon is offered; the stack stays blocked.
        const int wrappers = Wrappers();
        PutWrapper();
        h.Frame();
        EXPECT_EQ(Wrappers(), wrappers - 1);
        EXPECT_TRUE(s.boardInUse());
        EXPECT_TRUE(BlockerOn());
        EXPECT_TRUE(Spoon().canDrag);
        EXPECT_TRUE(s.helpOnRelease());
        hintRuns(Spoon().transform()->position(), Board());
        heard({{"pick", 1}, {"place", 1}, {"voice over", 1}});

        // The filling: the spoon home again and locked, the board now answers a tap.
        const Vec3 spoonHome = Spoon().transform()->position();
        PutSpoon();
        EXPECT_FALSE(Spoon().canDrag);
        ExpectNear(Spoon().transform()->position(), spoonHome);
        EXPECT_FALSE(s.helpOnRelease());
        EXPECT_TRUE(BoardButton().enabled());
        EXPECT_TRUE(BlockerOn());
        heard({{"pick", 1}, {"mince", 1}, {"voice over", 1}});
        // It blinks where the board is, from half a second on.
        h.Advance(0.5 + 0.1 + 2 * kStep);
        EXPECT_TRUE(HintShown());
        ExpectNear(Hint().transform()->position(), Board()->position() + WrappingStation::kHintFromOffset);

        // Closed round the filling, then the piece offered.
        ASSERT_TRUE(Tap(row.board));
        EXPECT_FALSE(Hint().isShowingHelp);
        EXPECT_FALSE(FillingOn()->activeSelf());
        EXPECT_FALSE(BoardButton().enabled());
        h.Advance(row.closed - 2 * kStep);
        EXPECT_FALSE(Piece()->activeSelf());
        h.Advance(3 * kStep);
        EXPECT_FALSE(WrapperOn()->activeSelf());
        EXPECT_TRUE(Piece()->activeSelf());
        EXPECT_TRUE(PieceItem().canDrag);
        EXPECT_TRUE(s.helpOnRelease());
        hintRuns(Piece()->transform()->position(), Dish());
        heard(row.closing);

        // Onto the dish, in child order; the piece on the board is back at its place, hidden.
        const Vec3 pieceHome = Piece()->transform()->position();
        PutPiece();
        EXPECT_EQ(s.made(), round);
        EXPECT_EQ(OnDish(), round);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Dish()->GetChild(i)->gameObject()->activeSelf(), i < round) << i;
        EXPECT_FALSE(Piece()->activeSelf());
        ExpectNear(Piece()->transform()->position(), pieceHome);
        heard({{"pick", 1}, {"plop", 1}});
        EXPECT_EQ(BlockerOn(), round == WrappingStation::kPieces);
        EXPECT_EQ(s.boardInUse(), round == WrappingStation::kPieces);
    }

    // The next button a second after the third, with an interstitial asked for.
    h.Advance(WrappingStation::kNextButtonDelay - 2 * kStep);
    EXPECT_FALSE(h.Find("Next Button")->activeInHierarchy());
    EXPECT_FALSE(game::Constants::showAdOnLoad);
    h.Advance(3 * kStep);
    EXPECT_TRUE(h.Find("Next Button")->activeInHierarchy());
    EXPECT_TRUE(game::Constants::showAdOnLoad);
    auto played = Played();
    if (muted) {
        EXPECT_TRUE(played.empty());
    } else {
        EXPECT_EQ(played["applause"], 1);
        EXPECT_EQ(played["voice over"], 1);
    }
    EXPECT_EQ(Wrappers(), 0);
    ASSERT_TRUE(Tap("Next Button"));
    h.Advance(0.5);
    EXPECT_EQ(game::Constants::nextScene, row.next);
    EXPECT_EQ(engine::World::activeScene()->name(), "LoadingScene");
}

std::string RunName(const testing::TestParamInfo<std::tuple<Row, bool>>& info) {
    return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Muted" : "Loud");
}
INSTANTIATE_TEST_SUITE_P(Stations, WrappingRun, testing::Combine(testing::ValuesIn(kRows), support::LoudAndMuted()),
                         RunName);

struct WrappingCase : WrappingTest, testing::WithParamInterface<Row> {};

// Whatever lets the stack be reached while a piece is under way, a wrapper laid on the busy
// board is not taken: it goes back on the stack, and the three wrappers still make three pieces.
TEST_P(WrappingCase, ABusyBoardTakesNoSecondWrapper) {
    enum class Reach { SpoonAway, FillingIn, Closing, PieceAway };
    const std::pair<Reach, const char*> cases[] = {
        {Reach::SpoonAway, "spoon let go away"},
        {Reach::FillingIn, "filling in, board not tapped"},
        {Reach::Closing, "while the board is closed"},
        {Reach::PieceAway, "piece let go away"},
    };
    for (const auto& [reach, stage] : cases) {
        SCOPED_TRACE(stage);
        Open(GetParam());
        WrappingStation& s = Station();
        PutWrapper();
        if (reach != Reach::SpoonAway) PutSpoon();
        if (reach == Reach::Closing || reach == Reach::PieceAway) {
            ASSERT_TRUE(Tap(row.board));
        }
        if (reach == Reach::PieceAway) h.Advance(row.closed + 2 * kStep);
        if (reach == Reach::SpoonAway) DropAway("Spoon");
        if (reach == Reach::PieceAway) DropAway(row.piece);
        if (reach != Reach::Closing) h.Advance(0.2);
        // The stack free again, a wrapper is carried onto the board and let go there.
        if (BlockerOn()) s.blocker->SetActive(false);
        const int wrappers = Wrappers();
        PressOn(row.wrapper);
        ASSERT_NE(s.selected(), nullptr);
        ASSERT_EQ(s.selected()->gameObject()->name(), row.wrapper);
        engine::Ref<Item> second(s.selected());
        CarryOnto(row.wrapper, row.board, [] { return false; }, false, 0.2);
        EXPECT_TRUE(s.boardInUse());
        h.driver().Release();
        h.Frame();
        EXPECT_EQ(Wrappers(), wrappers);
        ASSERT_TRUE(second) << "the second wrapper was lost";
        EXPECT_EQ(second->transform()->parent(), Stack());

        // The round goes on from where it was, and two more follow.
        if (Spoon().canDrag) PutSpoon();
        if (BoardButton().enabled()) {
            ASSERT_TRUE(Tap(row.board));
        }
        h.Advance(row.closed + 2 * kStep);
        PutPiece();
        MakeOne();
        MakeOne();
        EXPECT_EQ(s.made(), 3);
        EXPECT_EQ(OnDish(), 3);
        EXPECT_EQ(Wrappers(), 0);
        EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
    }
}

// A piece let go away from its dish goes back onto the board, with the drop sound, and the hint
// to the dish shows again a second later.
TEST_P(WrappingCase, APieceThatMissesItsDishGoesBack) {
    Open(GetParam());
    WrappingStation& s = Station();
    PutWrapper();
    PutSpoon();
    Close();
    h.Advance(0.6);
    const Vec3 home = Piece()->transform()->position();
    Played();
    DropAway(row.piece);
    h.Frame();
    ExpectNear(Piece()->transform()->position(), home);
    EXPECT_TRUE(PieceItem().canDrag);
    EXPECT_EQ(s.made(), 0);
    EXPECT_EQ(OnDish(), 0);
    EXPECT_FALSE(BlockerOn());
    EXPECT_EQ(Played(), (std::map<std::string, int>{{"pick", 1}, {"drop", 1}}));
    h.Advance(0.9);
    EXPECT_FALSE(HintShown());
    h.Advance(0.2);
    EXPECT_TRUE(HintShown());
    const Vec3 dish = Dish()->position();
    ExpectNear(HintPoint("helpEndPos"), {dish.x - 0.5f, dish.y, dish.z});
    PutPiece();
    EXPECT_EQ(OnDish(), 1);
}

// The board answers no tap before its wrapper and filling are on, nor once it is closing.
TEST_P(WrappingCase, TheBoardOnlyClosesOverTheFilling) {
    Open(GetParam());
    ASSERT_TRUE(Tap(row.board));
    PutWrapper();
    Played();
    ASSERT_TRUE(Tap(row.board));
    EXPECT_TRUE(WrapperOn()->activeSelf());
    EXPECT_TRUE(Played().empty());
    PutSpoon();
    ASSERT_TRUE(Tap(row.board));
    h.Advance(0.5);
    Played();
    ASSERT_TRUE(Tap(row.board));
    EXPECT_TRUE(Played().empty());
    h.Advance(row.closed - 0.5 + 2 * kStep);
    EXPECT_TRUE(Piece()->activeSelf());
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
}

// A scene with too few wrappers says so when the next one is wanted, and does not fall over.
TEST_P(WrappingCase, AnEmptyStackIsNamed) {
    Open(GetParam());
    WrappingStation& s = Station();
    PutWrapper();
    for (int i = 0; i < Stack()->childCount(); ++i) engine::Destroy(Stack()->GetChild(i)->gameObject());
    h.Frame();
    ASSERT_EQ(Stack()->childCount(), 0);
    engine::Log::ExpectError(std::string("the stack of wrappers \"") + row.stack + "\" is empty");
    PutSpoon();
    Close();
    PutPiece();
    EXPECT_EQ(s.made(), 1);
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);
    EXPECT_GE(engine::Log::ErrorCount(), 1);
    EXPECT_FALSE(s.boardInUse());
    EXPECT_FALSE(Hint().isShowingHelp);
}

// Pausing once the held wrapper is on the board (and gone) does nothing; pausing while a prop is
// held puts it back where it lies.
TEST_P(WrappingCase, PausingPutsAHeldPropBack) {
    Open(GetParam());
    WrappingStation& s = Station();
    PutWrapper();
    h.Frame();
    ASSERT_EQ(s.selected(), nullptr);  // the wrapper is destroyed: nothing is held
    h.driver().Pause();
    h.driver().Resume();
    h.Frame();
    EXPECT_TRUE(WrapperOn()->activeSelf());
    EXPECT_EQ(engine::Log::UnexpectedErrorCount(), 0);

    const Vec3 home = Spoon().transform()->position();
    HoldAway("Spoon");
    EXPECT_GT((Spoon().transform()->position() - home).Length(), 1.0f);
    h.driver().Pause();
    h.driver().Resume();
    h.Frame();
    ExpectNear(Spoon().transform()->position(), home);
    h.driver().Release();
    EXPECT_EQ(s.selected(), &Spoon());
    EXPECT_TRUE(Spoon().canDrag);
}

INSTANTIATE_TEST_SUITE_P(Stations, WrappingCase, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
