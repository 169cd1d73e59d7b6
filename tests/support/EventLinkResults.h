#pragma once

// Results data whose events carry the results server's links (a page, a
// video), for the tests that open an event's page in a web page window.
#include "TestSupport.h"

#include "plist/plist.h"
#include "update/ResultsDataBase64.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstddef>
#include <filesystem>
#include <vector>

namespace testsupport {

struct EventLinks {
    const char* page;
    const char* media;
};

// The default results with the server's event links switched on and the
// opening match under way: its kick-off, then one goal per pair of links.
inline void writeResultsWithEventLinks(const std::filesystem::path& file, const std::vector<EventLinks>& links)
{
    writeFile(file, QByteArray::fromBase64(builtInResultsDataBase64()).toStdString());
    plist results(file);
    results.root->child("Globals")
        ->child("AppFeaturesEnabled")
        ->child("app.feature.showeventsdetailurl")
        ->child("DESKTOP")
        ->SetBoolean("FREE", true);
    // The default results hold no match record yet: this is the first.
    const auto records = results.root->child("MatchesResults");
    ASSERT_EQ(records->count(), 0);
    records->AppendDict();
    const auto match = records->index(0);
    ASSERT_TRUE(match);
    match->AddArray("E");
    const auto events = match->child("E");
    const auto add = [&](int minute, const char* code, const EventLinks* link) {
        events->AppendDict();
        const auto event = events->index(events->indexOf);
        event->SetInteger("T", link ? 1 : 0);
        event->SetInteger("M", minute);
        event->SetInteger("ME", 0);
        event->SetString("P", link ? "10" : "");
        event->SetString("K", code);
        if (link && *link->page)
            event->SetString("PU", link->page);
        if (link && *link->media)
            event->SetString("MU", link->media);
    };
    add(0, "T1S", nullptr);
    for (std::size_t i = 0; i < links.size(); ++i)
        add(int(10 + i), "GS", &links[i]);
    // Results data hold a record for every match, or none.
    while (records->count() < 64)
        records->AppendDict();
    results.Save();
    ASSERT_FALSE(results.error()) << results.errorMessage();
    EXPECT_EQ(xmlProblem(results.savePath()), QString());
}

// The preferences of a start that shows the events of that match.
inline std::string preferencesShowingTheEventLinks()
{
    return "<key>RestoreLastScreen</key>\n<true/>\n"
           "<key>CurrentPanelId</key>\n<string>matchdetail</string>\n"
           "<key>CurrentDetailPanelId</key>\n<string>events</string>\n"
           "<key>CurrentDetailMatchIndex</key>\n<integer>0</integer>\n";
}

} // namespace testsupport
