#pragma once
// One project: a named, coloured container of tasks, nested by `parentID` and
// ordered among its siblings by `childOrder`. One project is the Inbox, with the
// fixed id Project::inboxID().
// JSON: keys are the field names; "id", "name", "color", "childOrder", "isInbox"
// and "isFavorite" are required (no defaults); the optionals are written only when
// present. Raw strings of colours and layouts are stored and must not change.

#include "QiroCore/Foundation/Json.h"

#include <QString>
#include <QUuid>
#include <array>
#include <optional>
#include <string_view>

namespace qiro {

class Hasher;

enum class ProjectColor { sage, sand, blue, lilac, rose, slate };
enum class ProjectLayout { list, board, calendar, roadmap };

inline constexpr std::array<ProjectColor, 6> kAllProjectColors{ProjectColor::sage,  ProjectColor::sand,
                                                               ProjectColor::blue,  ProjectColor::lilac,
                                                               ProjectColor::rose,  ProjectColor::slate};
inline constexpr std::array<ProjectLayout, 4> kAllProjectLayouts{ProjectLayout::list, ProjectLayout::board,
                                                                 ProjectLayout::calendar, ProjectLayout::roadmap};

std::string_view rawValue(ProjectColor c);
std::string_view rawValue(ProjectLayout l);
std::optional<ProjectColor> projectColorFromRaw(std::string_view raw);
std::optional<ProjectLayout> projectLayoutFromRaw(std::string_view raw);

struct Project {
    QUuid id;
    QString name;
    ProjectColor color = ProjectColor::slate;
    double childOrder = 0;
    std::optional<QUuid> parentID;
    std::optional<bool> collapsed;
    bool isInbox = false;
    bool isFavorite = false;
    std::optional<bool> archived;
    std::optional<bool> boardView;  // older form of the board layout; read only while `layout` is absent
    std::optional<ProjectLayout> layout;
    std::optional<QString> brief;

    // "00000000-0000-4000-8000-000000000001"; stored files depend on it.
    static const QUuid& inboxID();

    Project() = default;
    // `collapsed`, `archived`, `boardView`, `layout` and `brief` start absent.
    Project(QUuid id, QString name, ProjectColor color, double childOrder, bool isInbox, bool isFavorite,
            std::optional<QUuid> parentID = std::nullopt);

    // Archived only when `archived` is true and this is not the Inbox.
    bool isArchived() const { return archived.value_or(false) && !isInbox; }
    bool isCollapsed() const { return collapsed.value_or(false); }
    // `layout` when set; else board when `boardView` is true; else list.
    ProjectLayout effectiveLayout() const;

    Json toJson() const;
    static Project fromJson(const Json& value, const std::string& path = {});
    void hashInto(Hasher& h) const;
    friend bool operator==(const Project& a, const Project& b);
};

std::size_t qHash(const Project& project, std::size_t seed = 0);

}  // namespace qiro
