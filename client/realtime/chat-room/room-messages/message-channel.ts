import { Injectable, inject } from '@angular/core';
import { Observable, tap } from 'rxjs';
import { UploadEvent } from '../../../api/api-client';
import { ApiService } from '../../../api/api-service';
import { ApiResult } from '../../../api/records/api-result';
import {
  ChatRoom,
  FileUploadResult,
  ImageUploadResult,
  MessagePageResult,
  MessageWriteRequest,
  StoredMessageResult,
  VideoStatusResult,
  VideoUploadUrlResult,
} from '../../../api/records/chat';
import { DmConversation } from '../../../api/records/direct-message';
import { ChatService } from '../../chat-service/chat-service';

/** What the messages of a direct conversation carry in place of a community id. */
export const DIRECT_MESSAGE_COMMUNITY = 'dm';

/** How a kind of channel differs where the shared message stack has to know. */
export interface ChannelTraits {
  /** Members can be named with "@", and sends list whom they name. */
  readonly mentions: boolean;
  /** A deleted message stays in the list, drawn as deleted, instead of leaving it. */
  readonly keepsDeleted: boolean;
  /** The edit banner quotes the start of the message being edited. */
  readonly quotesEdited: boolean;
}

const ROOM_TRAITS: ChannelTraits = { mentions: true, keepsDeleted: false, quotesEdited: false };
const CONVERSATION_TRAITS: ChannelTraits = { mentions: false, keepsDeleted: true, quotesEdited: true };

/**
 * A place messages are read and written in: a community's chat room or a direct conversation.
 * The message list, composer and attachments work on this, so that the two differ only here.
 */
export interface MessageChannel {
  /** The id requests and hub signals address it by; drafts are kept under it. */
  readonly id: string;
  /** What its messages carry in `chatRoomId`. */
  readonly messageRoomId: string;
  /** What its messages carry in `communityId`. */
  readonly communityId: string;
  readonly traits: ChannelTraits;
  page(before: string | undefined, pageSize: number): Observable<MessagePageResult>;
  send(request: MessageWriteRequest): Observable<StoredMessageResult>;
  edit(messageId: string, content: string): Observable<ApiResult>;
  delete(messageId: string): Observable<ApiResult>;
  react(messageId: string, emoji: string): Observable<StoredMessageResult>;
  uploadImage(file: Blob): Observable<UploadEvent<ImageUploadResult>>;
  uploadFile(file: Blob): Observable<UploadEvent<FileUploadResult>>;
  videoUploadUrl(): Observable<VideoUploadUrlResult>;
  /** Asks after an uploaded video; a channel without it leaves the video's news to the hub. */
  videoStatus?(messageId: string): Observable<VideoStatusResult>;
  /** Marks the channel read up to the message written at `newestAt`. */
  markRead(newestAt: string): Observable<ApiResult>;
  /** Tells the others that the user is typing. */
  typing(): Promise<void>;
}

/** True for a direct conversation, whose messages name no community. */
export function isConversation(channel: MessageChannel | null | undefined): boolean {
  return channel?.communityId === DIRECT_MESSAGE_COMMUNITY;
}

/** True when a message announced by the hub belongs to the channel. */
export function holdsMessage(channel: MessageChannel, message: { chatRoomId: string; communityId: string }): boolean {
  return (
    message.chatRoomId === channel.messageRoomId &&
    (message.communityId === DIRECT_MESSAGE_COMMUNITY) === isConversation(channel)
  );
}

// The services are kept in private fields: a channel compares equal to the room and community it
// stands for, which is all the rest of the client knows of it.

/** A community's chat room. */
export class RoomChannel implements MessageChannel {
  readonly #api: ApiService;
  readonly #chat: ChatService;

  constructor(
    api: ApiService,
    chat: ChatService,
    readonly room: ChatRoom,
    readonly communityId: string,
  ) {
    this.#api = api;
    this.#chat = chat;
  }

  get id(): string {
    return this.room.id;
  }
  get messageRoomId(): string {
    return this.room.id;
  }
  get traits(): ChannelTraits {
    return ROOM_TRAITS;
  }

  page(before: string | undefined, pageSize: number) {
    return this.#api.getChatMessages(this.communityId, this.room.id, before, pageSize);
  }
  send(request: MessageWriteRequest) {
    return this.#api.sendChatMessage(this.communityId, this.room.id, request);
  }
  edit(messageId: string, content: string) {
    return this.#api.editChatMessage(this.communityId, this.room.id, messageId, content);
  }
  delete(messageId: string) {
    return this.#api.deleteChatMessage(this.communityId, this.room.id, messageId);
  }
  react(messageId: string, emoji: string) {
    return this.#api.toggleReaction(this.communityId, this.room.id, messageId, emoji);
  }
  uploadImage(file: Blob) {
    return this.#api.uploadChatImage(this.communityId, this.room.id, file);
  }
  uploadFile(file: Blob) {
    return this.#api.uploadChatFile(this.communityId, this.room.id, file);
  }
  videoUploadUrl() {
    return this.#api.getChatVideoUploadUrl(this.communityId, this.room.id);
  }
  videoStatus(messageId: string) {
    return this.#api.checkChatVideoStatus(this.communityId, this.room.id, messageId);
  }
  markRead(newestAt: string) {
    return this.#api.markChatRoomAsRead(this.communityId, this.room.id, newestAt);
  }
  typing() {
    return this.#chat.sendTyping(this.room.id);
  }
}

/**
 * A direct conversation. Its sends also change the conversation list (the newest message, the
 * order), so each successful one tells `sent`.
 */
export class ConversationChannel implements MessageChannel {
  readonly #api: ApiService;
  readonly #chat: ChatService;
  readonly #sent: () => void;

  constructor(
    api: ApiService,
    chat: ChatService,
    readonly conversation: DmConversation,
    sent: () => void,
  ) {
    this.#api = api;
    this.#chat = chat;
    this.#sent = sent;
  }

  get id(): string {
    return this.conversation.id;
  }
  get messageRoomId(): string {
    return this.conversation.conversationId;
  }
  get communityId(): string {
    return DIRECT_MESSAGE_COMMUNITY;
  }
  get traits(): ChannelTraits {
    return CONVERSATION_TRAITS;
  }

  page(before: string | undefined, pageSize: number) {
    return this.#api.getDmMessages(this.conversation.id, before, pageSize);
  }
  send(request: MessageWriteRequest) {
    return this.#api.sendDmMessage(this.conversation.id, request).pipe(
      tap((answer) => {
        if (answer.success) this.#sent();
      }),
    );
  }
  edit(messageId: string, content: string) {
    return this.#api.editDmMessage(this.conversation.id, messageId, content);
  }
  delete(messageId: string) {
    return this.#api.deleteDmMessage(this.conversation.id, messageId);
  }
  react(messageId: string, emoji: string) {
    return this.#api.toggleDmReaction(this.conversation.id, messageId, emoji);
  }
  uploadImage(file: Blob) {
    return this.#api.uploadDmImage(this.conversation.id, file);
  }
  uploadFile(file: Blob) {
    return this.#api.uploadDmFile(this.conversation.id, file);
  }
  videoUploadUrl() {
    return this.#api.getDmVideoUploadUrl(this.conversation.id);
  }
  markRead() {
    return this.#api.markDmAsRead(this.conversation.id);
  }
  typing() {
    return this.#chat.sendDmTyping(this.conversation.id);
  }
}

/** Makes channels with the client's API and hub. */
@Injectable({ providedIn: 'root' })
export class MessageChannels {
  private readonly api = inject(ApiService);
  private readonly chat = inject(ChatService);

  room(room: ChatRoom, communityId: string): RoomChannel {
    return new RoomChannel(this.api, this.chat, room, communityId);
  }

  conversation(conversation: DmConversation, sent: () => void): ConversationChannel {
    return new ConversationChannel(this.api, this.chat, conversation, sent);
  }
}
