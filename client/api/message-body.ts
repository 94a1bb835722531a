import { MessageWriteRequest } from './records/chat';

/** Stands for "no text" in a message that only carries attachments. */
export const ZERO_WIDTH_SPACE = '\u200B';

/** Thrown while building a message body that would send nothing. */
export class EmptyMessageError extends Error {
  constructor(what = 'A message needs text or an attachment') {
    super(what);
    this.name = 'EmptyMessageError';
  }
}

/**
 * The body of a new message: optional members that are empty are left out, and a message
 * without text but with attachments carries the zero-width space as its text.
 */
export function messageWriteBody(draft: MessageWriteRequest): MessageWriteRequest {
  const imageUrls = (draft.imageUrls ?? []).filter((url) => url !== '');
  const mentionedUserIds = (draft.mentionedUserIds ?? []).filter((userId) => userId !== '');
  const hasFile = !!draft.fileUrl;
  const hasText = draft.content.trim() !== '' && draft.content !== ZERO_WIDTH_SPACE;
  if (!hasText && imageUrls.length === 0 && !hasFile) throw new EmptyMessageError();
  return {
    content: hasText ? draft.content : ZERO_WIDTH_SPACE,
    ...(draft.replyToMessageId ? { replyToMessageId: draft.replyToMessageId } : {}),
    ...(imageUrls.length ? { imageUrls } : {}),
    ...(hasFile
      ? {
          fileUrl: draft.fileUrl,
          ...(draft.fileName ? { fileName: draft.fileName } : {}),
          ...(draft.fileSize !== undefined ? { fileSize: draft.fileSize } : {}),
          ...(draft.fileContentType ? { fileContentType: draft.fileContentType } : {}),
        }
      : {}),
    ...(mentionedUserIds.length ? { mentionedUserIds } : {}),
  };
}

/** The body of an edit: the trimmed text, which must not be empty. */
export function messageEditBody(content: string): { content: string } {
  const text = content.trim();
  if (!text) throw new EmptyMessageError('An edited message needs some text');
  return { content: text };
}

/** The body of a text-only message such as an inbox reply: trimmed, not empty. */
export function textMessageBody(content: string): { content: string } {
  const text = content.trim();
  if (!text) throw new EmptyMessageError('A message needs some text');
  return { content: text };
}
