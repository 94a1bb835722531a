import { getJson, signInDemo } from './accounts.ts';

interface Named {
  id: string;
  name: string;
}

/** Ids of a demo community and one of its rooms, as a member finds them. */
export async function findRoom(
  serviceUrl: string,
  token: string,
  communityName: string,
  roomName: string,
): Promise<{ communityId: string; roomId: string }> {
  const mine = await getJson<{ communities: Named[] }>(serviceUrl, '/community/mine', token);
  const community = mine.communities.find((c) => c.name === communityName);
  if (!community) throw new Error(`no community "${communityName}"`);
  const sidebar = await getJson<{ ungroupedRooms: Named[]; groups: { rooms: Named[] }[] }>(
    serviceUrl,
    `/community/${community.id}/chatrooms/sidebar`,
    token,
  );
  const rooms = [...sidebar.ungroupedRooms, ...sidebar.groups.flatMap((group) => group.rooms)];
  const room = rooms.find((r) => r.name === roomName);
  if (!room) throw new Error(`no room "${roomName}" in "${communityName}"`);
  return { communityId: community.id, roomId: room.id };
}

/** A demo user writes in a room over the API, as another member's client would. */
export async function writeInRoom(
  serviceUrl: string,
  authorEmail: string,
  place: { community: string; room: string },
  content: string,
  mentionedUserIds: string[] = [],
): Promise<{ communityId: string; roomId: string }> {
  const author = await signInDemo(serviceUrl, authorEmail);
  const ids = await findRoom(serviceUrl, author.token, place.community, place.room);
  const response = await fetch(`${serviceUrl}/api/community/${ids.communityId}/chatrooms/${ids.roomId}/messages`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${author.token}` },
    body: JSON.stringify(mentionedUserIds.length > 0 ? { content, mentionedUserIds } : { content }),
  });
  if (!response.ok) throw new Error(`sending to #${place.room} answered ${response.status}: ${await response.text()}`);
  return ids;
}
