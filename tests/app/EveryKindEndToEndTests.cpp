// One console script that plays a game of every quiz kind in turn, each from its tile in the
// foundation trainee's "Foundations One" to its result screen and back to Main, as the separate
// game scripts do; the backend then holds every play's records. The trainee reads Chinese:
// 开始 Go, 提交 Submit, 继续 Continue, 下一步 Next, 下一轮 Next round, 返回 Back, 集 Episode.
//
// The plays wait on what they tap; the only fixed waits are the short ones the screens ask for
// (answer tiles take touches 0.2 s after they show, bubbles float in for a second, judged links
// and cards stay a moment, a carousel takes no tap while it turns).
#include "FoundationTraineeScript.h"

#include <map>
#include <string>
#include <vector>

namespace {

struct KindPlay {
    int episode;
    const char* tile;
    const char* scene;
    std::string commands; // from the objective's Go to the result screen
    int gameId;
    size_t records;
};

// The tile tapped on the open episode page, its scene, and the objective passed.
std::string FromTile(const KindPlay& play)
{
    return std::string("wait-until text \"") + play.tile + "\" 20\nwait 0.5\ntap \"" + play.tile +
           "\"\nwait-until scene " + play.scene + " 10\nwait-until text \"开始\" 5\nwait 1\ntap \"开始\"\n";
}

// From an open episode page to another episode's page: back to the carousel, its dot, its card.
std::string ToEpisode(int episode)
{
    const std::string n = std::to_string(episode);
    return "wait-until text \"返回\" 10\ntap \"返回\"\nwait 0.5\ntap \"" + n + "\"\nwait-until text \"集 " +
           n + "\" 10\nwait 1\ntap \"集 " + n + "\"\n";
}

const char* kResultToMain = "wait-until text \"继续\" 10\n"
                            "tap \"继续\"\n"
                            "wait-until scene Main 10\n";

std::string Repeat(const std::string& commands, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += commands;
    return out;
}

std::vector<KindPlay> Plays()
{
    std::string links;
    for (const auto& [benefit, feature] :
         std::vector<std::pair<std::string, std::string>>{{"Fits on any desk", "Compact stand"},
                                                          {"Easy to read in sunlight", "Bright screen"},
                                                          {"No cables on the floor", "Wireless charging"},
                                                          {"Lasts for years", "Aluminium case"}})
        links += "tap \"" + benefit + "\"\ntap \"" + feature + "\"\nwait 0.6\n";
    return {
        {1, "Opening questions", "MultipleChoiceText",
         "wait-until text \"A price\" 5\nwait 0.3\ntap \"A price\"\n"
         "wait-until text \"The customer has just said hello.\" 5\nwait-until text \"开始\" 5\ntap \"开始\"\n"
         "wait 0.3\ntap \"About their needs\"\n"
         "wait-until text \"Look at the shop before you answer.\" 5\nwait-until text \"开始\" 5\n"
         "tap \"开始\"\nwait 0.3\ntap \"A next step\"\n",
         2001, 3},
        {1, "Pick the picture", "MultipleChoiceImage",
         "wait-until text \"Which shelf is tidy?\" 5\ntap \"Shelf A\"\n"
         "wait-until text \"Which window draws people in?\" 5\ntap \"The dusty window\"\n",
         2002, 2},
        {1, "Quick choice", "MultipleChoiceB",
         "wait-until text \"Best time to follow up?\" 5\nwait 0.3\ntap \"Within two days\"\n"
         "wait-until text \"What shows you listened?\" 5\nwait 0.3\ntap \"Changing the subject\"\n"
         "wait-until text \"How do you end a call?\" 5\nwait 0.3\ntap \"Agree the next step\"\n",
         2003, 3},
        {2, "Select all that apply", "SelectAll",
         "wait-until text \"Which are open questions?\" 5\ntap \"开始\"\n"
         "tap \"What matters most to you?\"\ntap \"How do you use it today?\"\ntap \"提交\"\n"
         "wait-until text \"Which greeting invites a reply?\" 5\ntap \"开始\"\ntap \"Next, please.\"\n"
         "tap \"提交\"\n",
         2004, 2},
        // The second question's bubbles come in a random order: whichever is first (number 2 on
        // the screen) goes onto "Sales".
        {2, "Sort the bubbles", "SortingBubles",
         "wait-until text \"Tidy the files\" 5\nwait 1.1\n"
         "drag \"Call back the angry customer\" \"Now\"\ndrag \"Send the quote\" \"Today\"\n"
         "drag \"Tidy the files\" \"Later\"\nwait-until text \"Sales\" 5\n" +
             Repeat("wait 1.1\nscreen\ndrag 2 \"Sales\"\n", 6),
         2005, 9},
        {2, "Swipe to sort", "SortingSwipe",
         "wait-until text \"Swipe each card to the side it belongs to.\" 5\ntap \"开始\"\nwait 0.3\n" +
             Repeat("swipe left\nwait 0.5\n", 6) +
             "wait-until text \"下一轮\" 5\ntap \"下一轮\"\n"
             "wait-until text \"Sort the questions you could ask a customer.\" 5\ntap \"开始\"\nwait 0.3\n" +
             Repeat("swipe right\nwait 0.5\n", 4) + "wait-until text \"下一轮\" 5\ntap \"下一轮\"\n",
         2006, 10},
        {2, "Match the pairs", "Matching",
         "wait-until text \"Works all day\" 5\ntap \"Works all day\"\ntap \"Ten-hour battery\"\nwait 0.6\n"
         "drag \"Easy to carry\" \"Weighs under one kilo\"\nwait 0.6\n"
         "tap \"Ready in seconds\"\ntap \"Child lock\"\nwait 0.6\n"
         "tap \"Safe for children\"\ntap \"Quick-start mode\"\n"
         "wait-until text \"Fits on any desk\" 5\nwait 0.3\n" +
             links,
         2007, 8},
        // The places are numbered 4 to 7 on the screen, whatever texts the shuffle dealt them.
        {3, "Rank the steps", "RankingA",
         "wait-until text \"Order the sales steps\" 5\nscreen\n"
         "drag \"Prepare\" 4\ndrag \"Ask\" 5\ndrag \"Close\" 6\ntap \"提交\"\n"
         "wait-until text \"Order the phone call\" 5\n"
         "drag \"Listen\" 4\ndrag \"Greet\" 5\ndrag \"Answer\" 6\ntap \"提交\"\n",
         2008, 2},
        {3, "Rank the answers", "RankingB",
         "wait-until text \"Best reply first\" 5\n"
         "drag \"Let me check and call you back\" \"Box 1\"\ndrag \"I think so\" \"Box 2\"\n"
         "drag \"Maybe\" \"Box 3\"\ndrag \"No idea\" \"Box 4\"\n"
         "wait-until text \"Order the visit\" 5\n"
         "drag \"Ask\" \"Box 1\"\ndrag \"Welcome\" \"Box 2\"\ndrag \"Show\" \"Box 3\"\ndrag \"Close\" \"Box "
         "4\"\n",
         2009, 2},
        {3, "Fill in the blank", "FillInTheBlank",
         "wait-until text \"Names matter\" 5\ntap \"开始\"\ndrag \"remember\" \"Blank_0\"\nwait 0.1\ntap "
         "\"提交\"\n"
         "wait-until text \"Ask :f: questions before you :f: a product.\" 5\n"
         "drag \"open\" \"Blank_0\"\ndrag \"closed\" \"Blank_1\"\nwait 0.1\ntap \"提交\"\n",
         2010, 2},
        {3, "Listen and answer", "Listening",
         "wait-until text \"Tap Continue to answer\" 10\ntap \"继续\"\nwait 0.4\ntap \"A faster delivery\"\n"
         "wait-until text \"How did they sound?\" 5\nwait 0.4\ntap \"Relaxed\"\n"
         "wait-until text \"下一步\" 5\ntap \"下一步\"\n"
         "wait-until text \"A regular customer calls the shop.\" 5\nwait-until text \"开始\" 5\ntap "
         "\"开始\"\n"
         "wait-until text \"Tap Continue to answer\" 10\ntap \"继续\"\nwait 0.4\ntap \"A call back\"\n"
         "wait-until text \"When should you call?\" 5\nwait 0.4\ntap \"This afternoon\"\n",
         2011, 4},
        {3, "Front desk role-play", "Game2DRolePlay",
         "wait-until text \"A guest arrives at the front desk.\" 5\nwait-until text \"开始\" 5\ntap "
         "\"开始\"\n"
         "wait 0.3\ntap \"Good morning, how can I help?\"\n"
         "wait-until text \"The guest asks for a late check-out.\" 5\nwait 0.3\ntap \"That is not "
         "possible.\"\n"
         "wait-until text \"轮次 1 反馈\" 5\nwait-until text \"下一轮\" 5\ntap \"下一轮\"\n"
         "wait-until text \"The desk phone starts to ring.\" 5\nwait-until text \"开始\" 5\ntap \"开始\"\n"
         "wait 0.3\ntap \"Excuse me, I will be right with you.\"\n"
         "wait-until text \"The guest thanks you.\" 5\nwait 0.3\ntap \"You are welcome, enjoy your stay!\"\n"
         "wait-until text \"轮次 2 反馈\" 5\nwait-until text \"下一轮\" 5\ntap \"下一轮\"\n",
         2012, 4},
    };
}

class EveryKindScript : public FoundationTraineeScript {};

} // namespace

TEST_F(EveryKindScript, OneGameOfEveryKindPlaysInTurnFromItsTileToMainAndTheBackendHoldsEveryPlay)
{
    std::string script =
        std::string(kToFoundationsOne) + "wait-until text \"集 1\" 20\nwait 0.5\ntap \"集 1\"\n";
    int episode = 1;
    for (const KindPlay& play : Plays()) {
        if (play.episode != episode)
            script += ToEpisode(episode = play.episode);
        script += FromTile(play) + play.commands + kResultToMain;
    }
    auto scores = Play("every-kind.txt", script + "quit\n");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception:"), std::string::npos) << run.output;

    std::map<int, std::vector<nlohmann::json>> byGame;
    for (const auto& score : scores)
        byGame[score["GameID"].get<int>()].push_back(score);
    for (const KindPlay& play : Plays()) {
        const auto& records = byGame[play.gameId];
        ASSERT_EQ(records.size(), play.records) << play.scene << "\n" << run.output;
        for (const auto& record : records)
            EXPECT_EQ(record["GameCompletedTime"], records[0]["GameCompletedTime"])
                << play.scene << ": one play";
    }
    EXPECT_EQ(byGame.size(), Plays().size()) << "no other game's records";
}
