const MINUTE_MS = 60_000;

/** How long ago a conversation's last message came: "now", minutes, hours, days, then the date. */
export function conversationTime(at: string | null | undefined, now: Date, locale?: string): string {
  const when = at ? new Date(at) : null;
  if (!when || Number.isNaN(when.getTime())) return '';
  const minutes = Math.floor((now.getTime() - when.getTime()) / MINUTE_MS);
  if (minutes < 1) return 'now';
  if (minutes < 60) return `${minutes}m`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h`;
  const days = Math.floor(hours / 24);
  if (days < 7) return `${days}d`;
  return when.toLocaleDateString(locale, { month: 'short', day: 'numeric' });
}
