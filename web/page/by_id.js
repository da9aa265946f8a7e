// The page's elements by their ids (index.html), for every module of the
// page.
export const byId = (id) => document.getElementById(id);
