#pragma once

#include "search/search_service.h"

namespace velmora {

// GNOME Shell's search provider (org.gnome.Shell.SearchProvider2): the Activities search sends
// the words typed, gets one result per target of the answer, and shows each as the answer's line
// with the category below it; GNOME copies clipboardText (the number) itself.
class GnomeSearchProvider : public SearchObject {
 public:
  static constexpr const char* kPath = "/net/velmora/Velmora/SearchProvider";

  explicit GnomeSearchProvider(SearchService& service);

 protected:
  QDBusMessage Answer(const QDBusMessage& message) override;

 private:
  QStringList ResultSet(const QStringList& terms);
  QDBusMessage ResultMetas(const QDBusMessage& message, const QStringList& ids);
};

}  // namespace velmora
